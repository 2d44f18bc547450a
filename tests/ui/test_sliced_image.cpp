// Sliced images: the nine pieces keep the picture's borders at their size, only the edges
// and the middle stretch; fills, tints and small rectangles combine with them.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Log.h"
#include "ui/CanvasGroup.h"

using render::Quad2D;

namespace {

// A 100x50 picture; the tests only look at where its pieces go.
render::TexturePtr Picture() {
  render::Image img;
  img.width = 100;
  img.height = 50;
  // Four bytes for each pixel, all 255: opaque white.
  img.rgba.assign(100 * 50 * 4, 255);
  return std::make_shared<render::Texture>(img, "test picture");
}

// One column (or row) of pieces: window pixels and texture coordinates.
struct Span {
  // Both pairs are start and end, not start and length. Texture coordinates run from 0 to 1 across
  // the picture.
  float from, to, t0, t1;
};

// One image setup and the pieces expected from it. The cases are filled in by position, so a new
// field has to be added to every case in the same place.
struct SliceCase {
  const char* name;
  float screenScale;  // window pixels per canvas unit
  engine::Vec2 size;  // the image's rectangle, canvas units, at (10, 20)
  ui::ImageType type;
  // In picture pixels: left, top, right, bottom.
  engine::Vec4 border;
  float borderScale;
  ui::FillMethod fill;
  float fillAmount;
  std::vector<Span> columns, rows;  // what is drawn, left to right and top to bottom
  bool warns;                       // the border does not fit the picture
};

// gtest prints the case by its name; the default would be its raw bytes.
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }

// Border 20, 10, 30, 15 of a 100x50 picture: texture columns 0, .2, .7, 1 and rows 0, .2, .7, 1.
constexpr engine::Vec4 kBorder{20, 10, 30, 15};
// The rows for an image 100 high at y 20: the top border of 10 ends at 30 and the bottom one of 15
// starts at 120 - 15 = 105. It must stand before kCases, which copies it while being set up.
const std::vector<Span> kRows{{20, 30, 0, .2f}, {30, 105, .2f, .7f}, {105, 120, .7f, 1}};

// Borders that do not fit shrink in proportion, each axis by itself, and the middle disappears. A
// fill of 0.1 leaves 30 of 300 pixels for borders of 20 + 30, so they shrink by 0.6 to 12 and 18:
// columns 10 to 22 and 22 to 40. A border larger than the picture is first cut to it: 80 + 80 on a
// width of 100 becomes 50 + 50, and the middle stretches the single texture position 0.5. Only
// that case warns.
const SliceCase kCases[] = {
    {"SimpleStretchesTheWholePicture", 1, {300, 100}, ui::ImageType::Simple, kBorder, 1, ui::FillMethod::None, 1,
     {{10, 310, 0, 1}}, {{20, 120, 0, 1}}, false},
    {"SlicedKeepsTheBorders", 1, {300, 100}, ui::ImageType::Sliced, kBorder, 1, ui::FillMethod::None, 1,
     {{10, 30, 0, .2f}, {30, 280, .2f, .7f}, {280, 310, .7f, 1}}, kRows, false},
    {"BorderScaleSizesTheBorders", 1, {300, 100}, ui::ImageType::Sliced, kBorder, 2, ui::FillMethod::None, 1,
     {{10, 50, 0, .2f}, {50, 250, .2f, .7f}, {250, 310, .7f, 1}},
     {{20, 40, 0, .2f}, {40, 90, .2f, .7f}, {90, 120, .7f, 1}}, false},
    {"DenseScreenScalesTheBordersWithTheCanvas", 2, {300, 100}, ui::ImageType::Sliced, kBorder, 1,
     ui::FillMethod::None, 1, {{20, 60, 0, .2f}, {60, 560, .2f, .7f}, {560, 620, .7f, 1}},
     {{40, 60, 0, .2f}, {60, 210, .2f, .7f}, {210, 240, .7f, 1}}, false},
    {"FillDrawsTheShapeAtTheFilledWidth", 1, {300, 100}, ui::ImageType::Sliced, kBorder, 1,
     ui::FillMethod::Horizontal, 0.5f, {{10, 30, 0, .2f}, {30, 130, .2f, .7f}, {130, 160, .7f, 1}}, kRows, false},
    {"FillNarrowerThanTheBordersShrinksThem", 1, {300, 100}, ui::ImageType::Sliced, kBorder, 1,
     ui::FillMethod::Horizontal, 0.1f, {{10, 22, 0, .2f}, {22, 40, .7f, 1}}, kRows, false},
    {"RectangleSmallerThanTheBordersShrinksThem", 1, {40, 20}, ui::ImageType::Sliced, kBorder, 1,
     ui::FillMethod::None, 1, {{10, 26, 0, .2f}, {26, 50, .7f, 1}}, {{20, 28, 0, .2f}, {28, 40, .7f, 1}}, false},
    {"NoBorderIsOneStretchedPiece", 1, {300, 100}, ui::ImageType::Sliced, {0, 0, 0, 0}, 1, ui::FillMethod::None, 1,
     {{10, 310, 0, 1}}, {{20, 120, 0, 1}}, false},
    {"BorderWiderThanThePictureIsShrunkToIt", 1, {300, 100}, ui::ImageType::Sliced, {80, 10, 80, 15}, 1,
     ui::FillMethod::None, 1, {{10, 60, 0, .5f}, {60, 260, .5f, .5f}, {260, 310, .5f, 1}}, kRows, true},
    {"NonNumbersCountAsNoBorder", 1, {300, 100}, ui::ImageType::Sliced,
     {std::numeric_limits<float>::quiet_NaN(), 10, std::numeric_limits<float>::infinity(), 15}, 1,
     ui::FillMethod::None, 1, {{10, 310, 0, 1}}, kRows, false},
    {"HugeBorderScaleShrinksToTheRectangle", 1, {300, 100}, ui::ImageType::Sliced, kBorder, 1e30f,
     ui::FillMethod::None, 1, {{10, 130, 0, .2f}, {130, 310, .7f, 1}}, {{20, 60, 0, .2f}, {60, 120, .7f, 1}}, false},
};

class SlicedGeometryTest : public testing_support::UiTest, public ::testing::WithParamInterface<SliceCase> {};

// Compares every piece with its column and row, in window pixels and in texture coordinates, then
// checks that the warning about a large border is logged once.
TEST_P(SlicedGeometryTest, PiecesTileTheRectangle) {
  const SliceCase& c = GetParam();
  // Both sides grow by the same factor, so the canvas scale equals screenScale whatever the match
  // setting.
  sys->SetScreenSize({1280 * c.screenScale, 720 * c.screenScale});
  ui::Image* img = Box("Shape", nullptr, 10, 20, c.size.x, c.size.y);
  img->texture = Picture();
  img->imageType = c.type;
  img->border = c.border;
  img->borderScale = c.borderScale;
  img->fillMethod = c.fill;
  img->fillAmount = c.fillAmount;
  Frame();
  const auto& quads = sys->drawList().quads();
  // Pieces without any width or height are left out, so two columns and three rows give 6 quads,
  // not 9. The assertion also keeps the index below within the list.
  ASSERT_EQ(quads.size(), c.columns.size() * c.rows.size());
  size_t i = 0;
  for (const Span& row : c.rows) {
    for (const Span& col : c.columns) {
      // The quads come row by row, each row from left to right, which is the order of these loops.
      const Quad2D& q = quads[i++];
      // The index has already moved on, so i - 1 names the current piece.
      SCOPED_TRACE(testing::Message() << "piece " << i - 1);
      EXPECT_EQ(q.texture, img->texture);
      EXPECT_EQ(q.fill, Quad2D::Fill::None);  // the fill is in the geometry
      EXPECT_NEAR(q.x, col.from, 1e-3);
      EXPECT_NEAR(q.x + q.w, col.to, 1e-3);
      EXPECT_NEAR(q.y, row.from, 1e-3);
      EXPECT_NEAR(q.y + q.h, row.to, 1e-3);
      EXPECT_NEAR(q.u0, col.t0, 1e-5);
      EXPECT_NEAR(q.u1, col.t1, 1e-5);
      EXPECT_NEAR(q.v0, row.t0, 1e-5);
      EXPECT_NEAR(q.v1, row.t1, 1e-5);
    }
  }
  int warnings = 0;
  // Each comparison is true or false and adds 1 or 0.
  for (const auto& line : engine::Log::Captured())
    warnings += line.level == engine::LogLevel::Warning && line.text.find("border larger") != std::string::npos;
  EXPECT_EQ(warnings, c.warns ? 1 : 0);  // once, not every frame
  Frame();
  // Counts the whole log again and subtracts. The result is 0 only if the second frame added no
  // warning: one more would give 1 - 2 = -1.
  for (const auto& line : engine::Log::Captured())
    warnings -= line.level == engine::LogLevel::Warning && line.text.find("border larger") != std::string::npos;
  EXPECT_EQ(warnings, 0);
}

// The case names are already valid test names and are used unchanged.
INSTANTIATE_TEST_SUITE_P(Images, SlicedGeometryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SlicedImageTest : public testing_support::UiTest {};

TEST_F(SlicedImageTest, PiecesCarryTintOpacityRadialFillAndTurnOfTheWholeShape) {
  // The group starts at (0, 0) and has scale 1, so Dial's position is the same in the window.
  engine::GameObject* group = Place("Group", nullptr, 0, 0, 1280, 720);
  group->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  ui::Image* img = Box("Dial", group, 100, 100, 200, 100);
  img->texture = Picture();
  img->imageType = ui::ImageType::Sliced;
  img->border = kBorder;
  img->color = {1, 0.5f, 0.25f, 0.8f};
  img->tint = {0.5f, 1, 1, 1};
  img->fillMethod = ui::FillMethod::Radial360;
  img->fillAmount = 0.3f;
  img->rotation = 90;
  Frame();
  const auto& quads = sys->drawList().quads();
  // A radial fill does not cut the geometry as a horizontal one does; all nine pieces stay and
  // carry the fill amount.
  ASSERT_EQ(quads.size(), 9u);
  for (const Quad2D& q : quads) {
    // Colour times tint, with the group's 0.5 on the opacity only: 1 * 0.5, 0.5 * 1, 0.25 * 1 and
    // 0.8 * 0.5.
    EXPECT_EQ(q.color, engine::Color(0.5f, 0.5f, 0.25f, 0.4f));
    EXPECT_EQ(q.fill, Quad2D::Fill::Radial360);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(q.angle, glm::radians(90.0f));
    // Each piece knows where it lies in the whole rectangle.
    EXPECT_NEAR(q.part0x, (q.x - 100) / 200, 1e-5);
    // The middle column lies between x 120 and 270, so its part runs from 0.1 to 0.85. With this
    // each piece can show its share of one large dial instead of a small dial of its own.
    EXPECT_NEAR(q.part1x, (q.x + q.w - 100) / 200, 1e-5);
    EXPECT_NEAR(q.part0y, (q.y - 100) / 100, 1e-5);
    EXPECT_NEAR(q.part1y, (q.y + q.h - 100) / 100, 1e-5);
  }
  // The first piece is the top-left corner and the last the bottom-right one, so together they
  // reach the ends of the range.
  EXPECT_FLOAT_EQ(quads.front().part0x, 0);
  EXPECT_FLOAT_EQ(quads.back().part1y, 1);

  group->GetComponent<ui::CanvasGroup>()->alpha = 0;
  Frame();
  EXPECT_TRUE(sys->drawList().quads().empty());
}

TEST_F(SlicedImageTest, WithoutAPictureItIsAPlainFilledRectangle) {
  ui::Image* bar = Box("Bar", nullptr, 10, 20, 300, 30);
  bar->imageType = ui::ImageType::Sliced;
  bar->border = kBorder;
  bar->fillMethod = ui::FillMethod::Horizontal;
  bar->fillAmount = 0.4f;
  Frame();
  const auto& quads = sys->drawList().quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, nullptr);
  // Without a texture there is nothing to slice, so the border has no effect. The fill stays on
  // the quad, and the quad keeps its full width of 300 instead of being cut to 120.
  EXPECT_EQ(quads[0].fill, Quad2D::Fill::Horizontal);
  EXPECT_FLOAT_EQ(quads[0].fillAmount, 0.4f);
  EXPECT_FLOAT_EQ(quads[0].w, 300);
}

}  // namespace
