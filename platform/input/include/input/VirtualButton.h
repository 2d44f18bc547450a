// An on-screen virtual button: put it on a widget that catches touches (an Image).
// Going down on the widget presses the named button; going up, or sliding off the
// widget, releases it; so does hiding or destroying the widget.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "ui/Pointer.h"

namespace input {

class VirtualButton : public engine::Component, public ui::PointerHandler {
  ENGINE_COMPONENT(VirtualButton)
 public:
  std::string ButtonName;

  template <class V>
  void VisitFields(V& v) {
    v("ButtonName", ButtonName);
  }

  void OnPointerDown(const ui::PointerEventData& e) override;
  void OnPointerUp(const ui::PointerEventData& e) override;
  void OnPointerExit(const ui::PointerEventData& e) override;
  void OnDisable() override;
  void OnDestroy() override;

  // True while a pointer holds this widget down.
  bool pressed() const { return !pointers_.empty(); }

 private:
  // Each finger on the widget is a source of its own: two fingers, one lifted, still hold.
  std::string Source(int pointerId) const;
  void Let(int pointerId);
  void LetAll();
  std::vector<int> pointers_;
  std::string heldName_;  // the name pressed, should ButtonName change meanwhile
};

}  // namespace input
