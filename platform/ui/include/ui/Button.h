// A button: its tap actions run when a pointer goes up over it after going down on it.
#pragma once

#include "engine/ActionList.h"
#include "ui/Selectable.h"

namespace ui {

class Button : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  engine::ActionList onClick;

  // Runs the tap actions when interactable (what a tap does; also for scripted players).
  void Press();
  void OnPointerClick(const PointerEventData&) override { Press(); }

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("onClick", onClick);
  }
};

}  // namespace ui
