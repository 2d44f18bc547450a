/*
 * Holds a number, shows it through the anchors of the fill and the handle, and turns pointer
 * positions back into numbers. Pressing and dragging both go through ValueAtPointer to SetValue,
 * which stores the value, updates the visuals and then notifies if it changed. The event runs its
 * stored bindings first and the listeners after them.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace ui {

void ValueChangedEvent::Invoke(float value) const {
  // Copies: a handler may change the lists while they run.
  auto bindings = bindings_.bindings();
  auto listeners = listeners_;
  for (const auto& b : bindings) {
    engine::GameObject* target = b.target.get();
    // A binding whose target is gone is skipped quietly, one whose component is missing is logged,
    // and the rest still run.
    if (!target) continue;
    engine::Component* c = target->GetComponentByTypeName(b.component);
    if (!c) {
      engine::Log::Error("Object " + target->name() + " has no " + b.component + " for " + b.method);
      continue;
    }
    // A binding without an argument of its own receives the new value; a stored argument takes
    // precedence.
    engine::MethodArg arg = std::holds_alternative<std::monostate>(b.arg) ? engine::MethodArg(value) : b.arg;
    engine::Registry::Get().Call(*c, b.method, arg);
  }
  for (const auto& fn : listeners) fn(value);
}

// The limits may be given in either order. NaN is replaced first, because its comparisons are all
// false and it would pass through the clamp.
float Slider::Clamped(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Clamped on reading as well, since the limits may have changed after the value was stored.
float Slider::value() const { return Clamped(value_); }

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamped(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  // The old value is taken as clamped: if 8 is stored and maxValue drops to 5, setting 9 goes from
  // 5 to 5 and notifies nobody.
  float before = value();
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

// Equal limits would divide by zero. Swapped limits work: from 10 down to 0, the value 2.5 lies at
// 0.75.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return engine::Clamp01((value() - minValue) / (maxValue - minValue));
}

// The handle's parent is tried before the fill's. Screen rectangles are used so that they can be
// compared with pointer positions.
Rect Slider::TrackRect() const {
  // The handle and the fill move inside their parents' rectangles; without either, the
  // slider's own rectangle is the track.
  for (RectTransform* r : {handleRect.get(), fillRect.get()})
    if (r && r->gameObject().parent())
      if (auto* pr = r->gameObject().parent()->GetComponent<RectTransform>(); pr && pr->laidOut())
        return pr->screenRect();
  if (auto* own = gameObject().GetComponent<RectTransform>()) return own->screenRect();
  return {};
}

float Slider::ValueAtPointer(engine::Vec2 p) const {
  Rect t = TrackRect();
  float n = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: n = t.w > 0 ? (p.x - t.x) / t.w : 0; break;
    case SliderDirection::RightToLeft: n = t.w > 0 ? 1 - (p.x - t.x) / t.w : 0; break;
    case SliderDirection::TopToBottom: n = t.h > 0 ? (p.y - t.y) / t.h : 0; break;
    case SliderDirection::BottomToTop: n = t.h > 0 ? 1 - (p.y - t.y) / t.h : 0; break;
  }
  return Clamped(minValue + (maxValue - minValue) * engine::Clamp01(n));
}

// Storing the clamped value again picks up changed limits without notifying. The fill spans from
// the starting end to n and the handle sits at n: for n = 0.25 in a reversed direction the fill
// covers 0.75 to 1 and the handle stands at 0.75. Across the track both keep the full span.
void Slider::UpdateVisuals() {
  value_ = Clamped(value_);
  const float n = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    engine::Vec2 lo(0, 0), hi(1, 1);
    if (reversed)
      lo[axis] = 1 - n;
    else
      hi[axis] = n;
    f->SetAnchors(lo, hi);
  }
  if (RectTransform* h = handleRect.get()) {
    engine::Vec2 lo(0, 0), hi(1, 1);
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    h->SetAnchors(lo, hi);
  }
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetValue(ValueAtPointer(e.position));
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetValue(ValueAtPointer(e.position));
}

REGISTER_COMPONENT(Slider);

}  // namespace ui

// Only the bindings are read and written; listeners are not part of the stored data.
bool engine::FieldIO<ui::ValueChangedEvent>::Read(const Json& j, ui::ValueChangedEvent& v, ReadContext& c) {
  return FieldIO<ActionList>::Read(j, v.bindings(), c);
}

engine::OrderedJson engine::FieldIO<ui::ValueChangedEvent>::Write(const ui::ValueChangedEvent& v, WriteContext& c) {
  return FieldIO<ActionList>::Write(v.bindings(), c);
}
