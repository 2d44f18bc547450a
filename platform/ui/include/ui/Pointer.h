// Pointer events (mouse or touch) as widgets receive them.
//
// A component that wants taps implements PointerHandler next to engine::Component:
//   class Knob : public engine::Component, public ui::PointerHandler { ... };
// The interface system sends the events to the handlers on the object under the
// pointer that catches touches, or on its nearest parent that has handlers.
#pragma once

#include "engine/Math.h"

namespace ui {

struct PointerEventData {
  int pointerId = 0;              // mouse: 0; touches: the finger's id
  engine::Vec2 position{0, 0};    // window pixels, origin top left
  engine::Vec2 pressPosition{0, 0};  // where this pointer went down
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Went down over this widget.
  virtual void OnPointerDown(const PointerEventData&) {}
  // Went up after going down over this widget (wherever it is now).
  virtual void OnPointerUp(const PointerEventData&) {}
  // Went up over the widget it went down on.
  virtual void OnPointerClick(const PointerEventData&) {}
  // Came over / left this widget; a lifted touch also leaves.
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  // Moved while held after going down over this widget.
  virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace ui
