/*
 * Checks how widgets get their screen rectangles from anchors, pivots, offsets, canvas scale,
 * local scale and grid cells. A test places objects under the fixture's canvas, changes their
 * fields and reads the result through ScreenRect, which runs a layout pass first, so field changes
 * need no further call before the next check. At the fixture's 1280x720 window one canvas unit is
 * one pixel, and y grows downwards. The last test builds the same kinds of objects from scene JSON
 * instead of code.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/Fields.h"
#include "engine/SceneFile.h"
#include "ui/CanvasGroup.h"
#include "ui/GridLayout.h"
#include "ui/Text.h"

using engine::Vec2;

namespace {

// Non-fatal checks, so a failure reports every wrong side at once. The tolerance is a thousandth
// of a pixel, enough for float rounding.
void ExpectRect(const ui::Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

// One placement of a child; expected is absolute, so it includes the parent's origin of (100, 50).
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  ui::Rect expected;  // inside a 400x200 parent placed at (100, 50)
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class LayoutTest : public testing_support::UiTest {};

class RectLayout : public testing_support::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleInsideItsParent) {
  const LayoutCase& c = GetParam();
  engine::GameObject* parent = Place("Parent", nullptr, 100, 50, 400, 200);
  engine::GameObject* child = engine::CreateObject("Child", parent);
  auto* rt = child->AddComponent<ui::RectTransform>();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->anchoredPosition = c.anchoredPosition;
  rt->sizeDelta = c.sizeDelta;
  ExpectRect(ScreenRect(child), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
  // The same rectangle from the pure computation, in the parent's units.
  ui::Rect pure = ui::RectTransform::Compute({100, 50, 400, 200}, c.anchorMin, c.anchorMax, c.pivot,
                                         c.anchoredPosition, c.sizeDelta);
  ExpectRect(pure, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
}

// The size is the span between the anchors plus sizeDelta, and the pivot point sits at the
// matching point of that span plus anchoredPosition. "Stretched with margins": 400 - 40 by 200 -
// 60 gives 360x140; the centre (300, 150) moves to (290, 140), and half the size back from it is
// (110, 70). "Bottom-right corner": the anchor (500, 250) moves to (490, 240), and the whole 50x20
// back from it is (440, 220).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred default", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {250, 100, 100, 100}},
        LayoutCase{"stretched, zero offsets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        LayoutCase{"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60},
                   {110, 70, 360, 140}},
        LayoutCase{"top-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {50, 60}, {105, 57, 50, 60}},
        LayoutCase{"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 220, 50, 20}},
        LayoutCase{"horizontal band", {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-20, 30}, {110, 135, 380, 30}},
        LayoutCase{"pivot on the right", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 50}, {200, 150, 100, 50}},
        LayoutCase{"moved down and right", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, 40}, {10, 10},
                   {325, 185, 10, 10}}),
    [](const auto& info) {
      std::string n = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique: "top-left corner" becomes "top_left_corner". The cast is needed because isalnum is
      // undefined for negative char values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
  engine::GameObject* o = engine::CreateObject("Panel", canvasObject);
  auto* rt = o->AddComponent<ui::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // An off-centre pivot makes each offset depend on both position and size: the two calls below
  // amount to a sizeDelta of (-40, -60) with an anchoredPosition of (0, -25).
  rt->pivot = {0.25f, 0.75f};
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));
  ExpectRect(ScreenRect(o), 10, 20, 1280 - 40, 720 - 60);
  // Only the right and bottom edges may move, to the parent's own: 1280 - 10 by 720 - 20.
  rt->SetOffsetMax({0, 0});
  EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
  ExpectRect(ScreenRect(o), 10, 20, 1270, 700);
  rt->StretchOverParent();
  ExpectRect(ScreenRect(o), 0, 0, 1280, 720);
}

struct ScaleCase {
  Vec2 screen, reference;
  float match, expected;
};

// The scale is widthRatio^(1 - match) * heightRatio^match. For 1280x1024 at match 0.5 the ratios
// are 1 and 1.422, giving about 1.193, where a plain average would give 1.211; the 1e-4 tolerance
// tells them apart.
TEST(CanvasScale, GoesFromTheWidthToTheHeightRatioInLogSpace) {
  const ScaleCase cases[] = {
      {{1920, 1080}, {1280, 720}, 0.5f, 1.5f},  // same aspect: any match
      {{1280, 1024}, {1280, 720}, 0.0f, 1.0f},
      {{1280, 1024}, {1280, 720}, 1.0f, 1024.0f / 720.0f},
      {{1280, 1024}, {1280, 720}, 0.5f, std::sqrt(1024.0f / 720.0f)},
      {{640, 720}, {1280, 720}, 0.5f, std::sqrt(0.5f)},
      {{640, 720}, {0, 720}, 0.5f, 1.0f},  // a broken reference falls back to 1
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ui::Canvas::ScaleWithScreen(c.screen, c.reference, c.match), c.expected, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(LayoutTest, CanvasUnitsAreScaledToTheWindow) {
  // Both ratios are 1.5 here, so the result doesn't depend on the canvas's match value.
  sys->SetScreenSize({1920, 1080});
  engine::GameObject* box = Place("Box", nullptr, 100, 100, 200, 50);
  engine::GameObject* full = engine::CreateObject("Full", canvasObject);
  full->AddComponent<ui::RectTransform>()->StretchOverParent();
  ExpectRect(ScreenRect(box), 150, 150, 300, 75);
  ExpectRect(ScreenRect(full), 0, 0, 1920, 1080);

  // A taller window with match 0 keeps the width's scale and shows more canvas height.
  sys->SetScreenSize({1280, 1024});
  canvas->matchWidthOrHeight = 0;
  ExpectRect(ScreenRect(full), 0, 0, 1280, 1024);
  ExpectRect(ScreenRect(box), 100, 100, 200, 50);
  EXPECT_NEAR(full->GetComponent<ui::RectTransform>()->rect().h, 1024, 1e-3f);

  // In this mode the factor alone sets the scale: 100 units become 200 pixels.
  canvas->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 2;
  ExpectRect(ScreenRect(box), 200, 200, 400, 100);
}

TEST_F(LayoutTest, LocalScaleScalesTheSubtreeAboutThePivot) {
  engine::GameObject* panel = Place("Panel", nullptr, 200, 150, 200, 100);
  // Place used a top-left pivot; with this one (200, 150) names the centre, so the unscaled panel
  // covers (100, 100) to (300, 200).
  panel->GetComponent<ui::RectTransform>()->pivot = {0.5f, 0.5f};
  engine::GameObject* child = Place("Child", panel, 0, 0, 50, 50);
  panel->SetLocalScale({2, 2, 1});
  // The panel grows about its centre (200, 150); the child follows inside it.
  ExpectRect(ScreenRect(panel), 0, 50, 400, 200);
  ExpectRect(ScreenRect(child), 0, 50, 100, 100);
}

TEST_F(LayoutTest, MovingUnderAnotherParentCanKeepTheScreenRectangle) {
  engine::GameObject* a = Place("A", nullptr, 100, 100, 300, 300);
  engine::GameObject* b = Place("B", nullptr, 600, 50, 400, 400);
  b->SetLocalScale({0.5f, 0.5f, 1});
  engine::GameObject* item = Place("Item", a, 20, 30, 80, 40);
  auto* rt = item->GetComponent<ui::RectTransform>();
  // Spread anchors make the size depend on the parent: half of A's 300 plus sizeDelta gives
  // 230x190 at (270, 280). B covers only 200x200 pixels at half scale, so keeping the anchored
  // values as they are would change the rectangle.
  rt->anchorMin = {0.5f, 0.5f};
  rt->anchorMax = {1, 1};
  ui::Rect before = ScreenRect(item);
  rt->SetParentKeepingRect(b);
  EXPECT_EQ(item->parent(), b);
  ui::Rect after = ScreenRect(item);
  ExpectRect(after, before.x, before.y, before.w, before.h);
}

TEST_F(LayoutTest, AGridPlacesTheShownChildrenRowByRow) {
  engine::GameObject* panel = Place("Levels", nullptr, 100, 100, 350, 300);
  auto* grid = panel->AddComponent<ui::GridLayout>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 20};
  grid->padding = {5, 5};
  std::vector<engine::GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Place("Cell", panel, 0, 0, 1, 1));
  cells[1]->SetActive(false);  // hidden cells leave no gap
  // (350 - 5 + 10) / 110: three columns fit.
  ExpectRect(ScreenRect(cells[0]), 105, 105, 100, 50);
  // The third child takes the second slot, one step of 100 + 10 to the right; the next row starts
  // 50 + 20 lower.
  ExpectRect(ScreenRect(cells[2]), 215, 105, 100, 50);
  ExpectRect(ScreenRect(cells[3]), 325, 105, 100, 50);
  ExpectRect(ScreenRect(cells[4]), 105, 175, 100, 50);
  // A set column count replaces the fitted one. The last cell is the fourth shown, so it lies
  // three steps down: 105 + 3 * 70 = 315.
  grid->columns = 1;
  ExpectRect(ScreenRect(cells[4]), 105, 315, 100, 50);
}

TEST_F(LayoutTest, ScreensAreBuiltFromSceneData) {
  auto file = engine::Json::parse(R"({ "objects": [ { "name": "Menu", "components": [
      { "type": "Canvas", "referenceResolution": [640, 360], "matchWidthOrHeight": 0 },
      { "type": "RectTransform" } ],
    "children": [ { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 10], "offsetMax": [-10, -10] },
        { "type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false },
        { "type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Radial360", "fillAmount": 0.25 } ],
      "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
          { "type": "Text", "text": "Ready", "fontSize": 20, "alignment": "MiddleCenter" } ] } ] } ] } ] })");
  // Fatal on failure, since the lookups below need the objects it builds.
  ASSERT_TRUE(engine::BuildScene(file, world->activeScene(), "test-screen"));
  engine::GameObject* panel = world->FindObjectByName("Panel");
  ASSERT_NE(panel, nullptr);
  // 640x360 reference at 1280x720: scale 2, so 10-unit margins are 20 pixels.
  ExpectRect(ScreenRect(panel), 20, 20, 1240, 680);
  auto* img = panel->GetComponent<ui::Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->fillMethod, ui::FillMethod::Radial360);
  EXPECT_FALSE(panel->GetComponent<ui::CanvasGroup>()->blocksRaycasts);
  EXPECT_EQ(world->FindObjectByName("Label")->GetComponent<ui::Text>()->text, "Ready");

  // Written and read back, the offsets come out the same.
  engine::GameObject* copy = engine::Instantiate(panel, panel->parent());
  ASSERT_NE(copy, nullptr);
  // The copy has the same parent, so equal anchors and offsets must give the same rectangle.
  ExpectRect(ScreenRect(copy), 20, 20, 1240, 680);
}

}  // namespace
