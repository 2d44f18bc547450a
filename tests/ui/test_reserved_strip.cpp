// A reserved strip (an advertising banner) keeps the canvases below its own clear of it,
// in both orientations, and only while its canvas is shown; a canvas inside another may
// draw in its own sorting place; free room is found between widgets.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/Button.h"
#include "ui/FreeSpace.h"
#include "ui/Text.h"
#include "ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

class ReservedStripTest : public testing_support::UiTest {
 protected:
  // The strip's canvas: pixels as units, drawn above the game's canvases.
  ui::Canvas* StripOwner(int sortingOrder = 890) {
    GameObject* o = engine::CreateObject("Banner");
    o->AddComponent<ui::RectTransform>();
    auto* c = o->AddComponent<ui::Canvas>();
    c->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    c->sortingOrder = sortingOrder;
    return c;
  }
  // A widget standing on the canvas's bottom edge.
  GameObject* OnBottomEdge(GameObject* parent) {
    GameObject* o = Place("Bottom", parent, 0, 0, 200, 80);
    auto* r = o->GetComponent<ui::RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    o->AddComponent<ui::Image>();
    o->AddComponent<ui::Button>();
    return o;
  }
};

TEST_F(ReservedStripTest, CanvasesBelowTheStripsCanvasKeepClearOfItWhileItIsShown) {
  GameObject* bottom = OnBottomEdge(canvasObject);
  ui::Canvas* owner = StripOwner();
  ui::Canvas* above = StripOwner(950);  // a full-screen advertisement's canvas: not moved
  ui::Image* coverImage = Box("Cover", &above->gameObject(), 0, 0, 1280, 720);
  coverImage->raycastTarget = false;
  GameObject* cover = &coverImage->gameObject();
  EXPECT_FLOAT_EQ(ScreenRect(bottom).yMax(), 720);

  sys->ReserveStrip(owner, false, 100);
  EXPECT_FLOAT_EQ(sys->reservedPixels(), 100);
  EXPECT_LE(ScreenRect(bottom).yMax(), 620.01f);
  EXPECT_EQ(sys->PointerTarget(ScreenRect(bottom).center()), bottom);
  EXPECT_FLOAT_EQ(ScreenRect(cover).h, 720);

  sys->ReserveStrip(owner, true, 100);
  const ui::Rect atTop = ScreenRect(Place("Corner", canvasObject, 0, 0, 10, 10));
  EXPECT_GE(atTop.y, 100 - 0.01f);
  EXPECT_FLOAT_EQ(ScreenRect(bottom).yMax(), 720);

  owner->gameObject().SetActive(false);  // the banner went: the whole screen again
  EXPECT_FLOAT_EQ(sys->reservedPixels(), 0);
  EXPECT_FLOAT_EQ(ScreenRect(Place("Corner2", canvasObject, 0, 0, 10, 10)).y, 0);
}

// A portrait layout placed from the top in units, on a canvas that follows the width: the
// canvas shrinks as a whole so its lowest widget still ends above the strip.
TEST_F(ReservedStripTest, APortraitLayoutPlacedFromTheTopShrinksToEndAboveTheStrip) {
  sys->SetScreenSize({720, 1280});
  canvas->referenceResolution = {720, 1280};
  canvas->matchWidthOrHeight = 0;
  GameObject* low = Place("Low", canvasObject, 40, 1180, 200, 90);
  low->AddComponent<ui::Image>();
  ui::Canvas* owner = StripOwner();
  sys->ReserveStrip(owner, false, 100);
  const ui::Rect r = ScreenRect(low);
  EXPECT_LE(r.yMax(), 1180.01f);
  EXPECT_NEAR(r.h, 90 * 1180.0f / 1280.0f, 0.01f);
}

TEST_F(ReservedStripTest, ACanvasInsideAnotherDrawsAndTakesTapsInItsOwnSortingPlace) {
  // A scene's dialogue inside its canvas, an advertisement's canvas above the scene.
  GameObject* panel = Place("Panel", canvasObject, 100, 100, 300, 200);
  panel->AddComponent<ui::Image>();
  panel->AddComponent<ui::Button>();
  GameObject* adRoot = engine::CreateObject("Ad");
  adRoot->AddComponent<ui::RectTransform>();
  adRoot->AddComponent<ui::Canvas>()->sortingOrder = 60;
  GameObject* ad = Place("AdBox", adRoot, 150, 150, 100, 100);
  ad->AddComponent<ui::Image>();
  ad->AddComponent<ui::Button>();

  const Vec2 middle = ScreenRect(ad).center();
  EXPECT_EQ(sys->PointerTarget(middle), ad);  // part of its scene's canvas: below the advertisement

  auto* own = panel->AddComponent<ui::Canvas>();
  own->overrideSorting = true;
  own->sortingOrder = 200;
  EXPECT_EQ(sys->PointerTarget(middle), panel);
  EXPECT_EQ(ScreenRect(panel).x, 100);  // laid out in its parent as before

  own->overrideSorting = false;
  EXPECT_EQ(sys->PointerTarget(middle), ad);
}

struct SpotCase {
  const char* what;
  Vec2 size;
  std::vector<ui::Rect> taken;
  Vec2 preferred;
  std::optional<Vec2> expected;
};

class FreeSpotTest : public testing::TestWithParam<SpotCase> {};

TEST_P(FreeSpotTest, FindsTheNearestFreePlaceOrNone) {
  const SpotCase& c = GetParam();
  const ui::Rect area{0, 0, 400, 300};
  const auto spot = ui::FindFreeSpot(c.size, area, c.taken, c.preferred, 10);
  ASSERT_EQ(spot.has_value(), c.expected.has_value()) << c.what;
  if (spot) {
    EXPECT_FLOAT_EQ(spot->x, c.expected->x) << c.what;
    EXPECT_FLOAT_EQ(spot->y, c.expected->y) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeSpotTest,
    testing::Values(SpotCase{"the preferred place is free", {100, 100}, {{0, 0, 50, 50}}, {200, 100}, Vec2{200, 100}},
                    SpotCase{"beside a widget in the way", {100, 100}, {{150, 0, 250, 300}}, {200, 100}, Vec2{50, 100}},
                    SpotCase{"flush with the far edges", {100, 100}, {{0, 0, 295, 300}}, {0, 0}, Vec2{300, 0}},
                    SpotCase{"larger than the area", {500, 100}, {}, {0, 0}, std::nullopt},
                    SpotCase{"no gap large enough", {100, 100}, {{0, 0, 400, 120}, {0, 200, 400, 100}}, {0, 0},
                             std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(ReservedStripTest, DrawnRectanglesLeaveOutBackgroundsAndTakeATextsLetters) {
  Box("Background", canvasObject, 0, 0, 1280, 720);
  Box("Button", canvasObject, 10, 10, 100, 50);
  GameObject* label = Place("Label", canvasObject, 200, 200, 600, 200);
  auto* t = label->AddComponent<ui::Text>();
  t->text = "Hi";
  t->fontSize = 20;
  t->alignment = ui::TextAnchor::MiddleCenter;
  GameObject* adRoot = engine::CreateObject("Ad");
  adRoot->AddComponent<ui::RectTransform>();
  adRoot->AddComponent<ui::Canvas>()->sortingOrder = 60;
  Box("Own", adRoot, 500, 500, 50, 50);  // the view's own pictures are left out
  sys->Layout();
  const auto rects = sys->DrawnRectsBelow(adRoot->GetComponent<ui::Canvas>(), adRoot);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FLOAT_EQ(rects[0].w, 100);
  // The letters of "Hi" at 20 px: far smaller than the text's 600x200 box, in its middle.
  EXPECT_LT(rects[1].w, 60);
  EXPECT_LT(rects[1].h, 30);
  EXPECT_NEAR(rects[1].center().x, 500, 20);
  EXPECT_NEAR(rects[1].center().y, 300, 20);
}

}  // namespace
