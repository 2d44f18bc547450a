// A slider: a value between minValue and maxValue, set by pressing or dragging along its
// track. The fill and handle rectangles follow the value through their anchors.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "engine/Enum.h"
#include "engine/ActionList.h"
#include "engine/FieldsFwd.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"

namespace ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };
inline constexpr std::array<engine::EnumName<SliderDirection>, 4> kSliderDirectionNames{{
    {SliderDirection::LeftToRight, "LeftToRight"},
    {SliderDirection::RightToLeft, "RightToLeft"},
    {SliderDirection::TopToBottom, "TopToBottom"},
    {SliderDirection::BottomToTop, "BottomToTop"},
}};
constexpr std::span<const engine::EnumName<SliderDirection>> EnumNames(SliderDirection) {
  return kSliderDirectionNames;
}

// A change notification carrying the new value. Data bindings without an argument of
// their own receive the value (a bound operation taking a float gets it); listeners
// added by code get it too. Bindings run first, then listeners, each in order.
class ValueChangedEvent {
 public:
  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  // Removes the listeners added by code; bindings from data stay.
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke(float value) const;
  engine::ActionList& bindings() { return bindings_; }
  const engine::ActionList& bindings() const { return bindings_; }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  engine::ActionList bindings_;  // only its data bindings are used
  std::vector<std::function<void(float)>> listeners_;
};

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  engine::Ref<RectTransform> fillRect;    // stretched from the start to the value
  engine::Ref<RectTransform> handleRect;  // placed at the value
  ValueChangedEvent onValueChanged;

  float value() const;
  // Clamped to the range (and rounded with wholeNumbers); notifies when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  // The value a pointer at `p` (window pixels) selects, along the track.
  float ValueAtPointer(engine::Vec2 p) const;
  // Places the fill and handle anchors for the current value.
  void UpdateVisuals();

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  template <class V>
  void VisitFields(V& v) {
    VisitSelectableFields(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("direction", direction);
    v("value", value_);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("onValueChanged", onValueChanged);
  }

 private:
  float Clamped(float v) const;
  Rect TrackRect() const;
  float value_ = 0;
};

}  // namespace ui

template <>
struct engine::FieldIO<ui::ValueChangedEvent> {
  static bool Read(const Json& j, ui::ValueChangedEvent& v, ReadContext& c);
  static OrderedJson Write(const ui::ValueChangedEvent& v, WriteContext& c);
};
