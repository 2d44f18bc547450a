/*
 * Drives a slider through SetValue and through simulated pointer events, then checks its value,
 * what its listeners heard and where its fill and handle land. MakeSlider builds the objects that
 * the tests share, and VolumeKnob stands at the far end of the bindings. The tests dispatch after
 * each pointer down, move or up, and run Layout before reading a screen rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"
#include "engine/Registry.h"
#include "ui/Slider.h"

using engine::GameObject;

namespace {

// A designer-bound receiver of slider changes.
class VolumeKnob : public engine::Component {
  ENGINE_COMPONENT(VolumeKnob)
 public:
  std::vector<float> heard;
  void SetVolume(float v) { heard.push_back(v); }
  // Bindings find the method by this string, so it must match the name given to AddBinding below.
  static void VisitMethods(engine::MethodTable<VolumeKnob>& m) { m("SetVolume", &VolumeKnob::SetVolume); }
};
REGISTER_COMPONENT(VolumeKnob);

struct ClampCase {
  float min, max;
  bool whole;
  float set, expected;
};

class SliderTest : public testing_support::UiTest {
 protected:
  // A 200x20 slider at (100, 100) with a fill and a handle inside a track of the same size.
  ui::Slider* MakeSlider() {
    GameObject* o = Place("Slider", nullptr, 100, 100, 200, 20);
    o->AddComponent<ui::Image>();
    auto* s = o->AddComponent<ui::Slider>();
    GameObject* area = engine::CreateObject("Fill Area", o);
    area->AddComponent<ui::RectTransform>()->StretchOverParent();
    GameObject* fill = engine::CreateObject("Fill", area);
    s->fillRect = fill->AddComponent<ui::RectTransform>();
    // No extra size of its own, so the fill's width comes from the slider's value alone.
    s->fillRect->sizeDelta = {0, 0};
    fill->AddComponent<ui::Image>();
    GameObject* handleArea = engine::CreateObject("Handle Area", o);
    handleArea->AddComponent<ui::RectTransform>()->StretchOverParent();
    GameObject* handle = engine::CreateObject("Handle", handleArea);
    s->handleRect = handle->AddComponent<ui::RectTransform>();
    s->handleRect->sizeDelta = {10, 0};
    handle->AddComponent<ui::Image>();
    return s;
  }
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedForWholeNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One slider runs through all rows. The row before NaN leaves it at 10, so the final 5 shows
  // that NaN becomes the minimum and is not just ignored.
  const ClampCase cases[] = {
      {0, 1, false, 1.5f, 1},  {0, 1, false, -2, 0},  {0, 1, false, 0.25f, 0.25f},
      {0, 10, true, 3.4f, 3},  {0, 10, true, 3.6f, 4}, {0, 10, true, 12, 10},
      {5, 10, false, nan, 5},
  };
  ui::Slider* s = MakeSlider();
  for (const auto& c : cases) {
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected) << "set " << c.set << " in " << c.min << ".." << c.max;
  }
}

TEST_F(SliderTest, ChangesNotifyListenersAndBindingsWithTheValue) {
  ui::Slider* s = MakeSlider();
  GameObject* knobObject = engine::CreateObject("Knob");
  auto* knob = knobObject->AddComponent<VolumeKnob>();
  // Empty braces mean no fixed argument, so the knob receives the slider's own value.
  s->onValueChanged.bindings().AddBinding({knobObject, "VolumeKnob", "SetVolume", {}});
  s->onValueChanged.bindings().AddBinding({knobObject, "VolumeKnob", "SetVolume", 0.75f});  // its own argument
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  s->SetValue(0.5f);
  s->SetValue(0.5f);              // unchanged: no notification
  s->SetValue(3);                 // clamped to 1
  s->SetValueWithoutNotify(0.2f); // silent
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));
  // Each of the two notified changes runs both bindings in the order added: 0.5 then the fixed
  // 0.75, and 1 then 0.75 again.
  EXPECT_EQ(knob->heard, (std::vector<float>{0.5f, 0.75f, 1, 0.75f}));
  EXPECT_FLOAT_EQ(s->value(), 0.2f);
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
  ui::Slider* s = MakeSlider();
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  sys->PointerDown({150, 110});  // a quarter along
  sys->DispatchPointerEvents();
  EXPECT_FLOAT_EQ(s->value(), 0.25f);
  // The track spans x 100 to 300 and y 100 to 120. The pressed slider keeps following the pointer
  // outside it, and the value is clamped to 1.
  sys->PointerMove({400, 300});  // dragged past the end, off the slider
  sys->DispatchPointerEvents();
  EXPECT_FLOAT_EQ(s->value(), 1);
  sys->PointerUp({400, 300});
  sys->DispatchPointerEvents();
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 1}));

  // The fill and the handle follow the value.
  s->SetValue(0.5f);
  sys->Layout();
  ui::Rect fill = s->fillRect->screenRect();
  EXPECT_FLOAT_EQ(fill.x, 100);
  EXPECT_FLOAT_EQ(fill.w, 100);
  EXPECT_FLOAT_EQ(s->handleRect->screenRect().center().x, 200);

  s->interactable = false;
  // On an interactable slider x = 290 would mean (290 - 100) / 200 = 0.95.
  sys->Tap({290, 110});
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(SliderTest, ReversedDirectionsFillFromTheOtherEnd) {
  ui::Slider* s = MakeSlider();
  s->direction = ui::SliderDirection::RightToLeft;
  s->SetValue(0.25f);
  sys->Layout();
  ui::Rect fill = s->fillRect->screenRect();
  // The right end is at 300 and the fill is 0.25 * 200 = 50 wide, so it starts at 250.
  EXPECT_FLOAT_EQ(fill.x, 250);
  EXPECT_FLOAT_EQ(fill.w, 50);
  // Ten pixels from the left end is 1 - 10 / 200 when counted from the right.
  EXPECT_FLOAT_EQ(s->ValueAtPointer({110, 110}), 0.95f);
}

}  // namespace
