// Base of the widgets a player uses (buttons, sliders): an interactable flag and a colour
// tint on the target graphic showing normal, pressed and disabled states.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Graphic.h"
#include "ui/Pointer.h"

namespace ui {

class Selectable : public engine::Component, public PointerHandler {
 public:
  static constexpr std::string_view TypeName = "Selectable";

  bool interactable = true;
  engine::Ref<Graphic> targetGraphic;  // none: the drawing widget on this object
  engine::Color normalColor = engine::Color::White();
  engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Its own flag, and no widget group above it that says otherwise.
  bool IsInteractable() const;
  // Held down by a pointer that is still over it.
  bool isPressed() const { return pointerDown_ && pointerInside_; }

  // Set by the layout pass each frame: the tint on the target graphic.
  void RefreshTint(bool groupsInteractable);
  Graphic* tintTarget() const;

  void OnPointerDown(const PointerEventData&) override { pointerDown_ = true; }
  void OnPointerUp(const PointerEventData&) override { pointerDown_ = false; }
  void OnPointerEnter(const PointerEventData&) override { pointerInside_ = true; }
  void OnPointerExit(const PointerEventData&) override { pointerInside_ = false; }
  void OnDisable() override { pointerDown_ = pointerInside_ = false; }

 protected:
  template <class V>
  void VisitSelectableFields(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace ui
