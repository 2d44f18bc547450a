/*
 * Checks text measuring and layout directly on the default font, then the Text widget drawn
 * through the UI fixture. The layout tests pass a string, settings and a box to LayoutText and
 * inspect the returned lines and glyphs. The widget tests set fields on a Text, run a frame, and
 * read the draw list or the widget's layout. Expectations are mostly relative to measured widths,
 * so they hold few exact font metrics.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "ui/CanvasGroup.h"
#include "ui/Font.h"
#include "ui/Text.h"
#include "ui/TextLayout.h"

using ui::TextAnchor;
using ui::TextLayout;
using ui::TextSettings;

namespace {

// The defaults, upper left and wrapping, let a test name only the setting it is about.
TextSettings Settings(int px, TextAnchor a = TextAnchor::UpperLeft,
                      ui::HorizontalWrapMode wrap = ui::HorizontalWrapMode::Wrap) {
  TextSettings s;
  s.pixelSize = px;
  s.alignment = a;
  s.wrap = wrap;
  return s;
}

TEST(TextLayoutTest, WidthGrowsWithTheTextAndTheSize) {
  ui::Font& font = ui::Font::Default();
  ASSERT_TRUE(font.loaded());
  float hello = ui::MeasureText(font, "Hello", 20);
  EXPECT_GT(hello, 30);
  EXPECT_LT(hello, 80);
  EXPECT_GT(ui::MeasureText(font, "Hello, world", 20), hello);
  EXPECT_NEAR(ui::MeasureText(font, "Hello", 40), 2 * hello, 3);
  EXPECT_EQ(ui::MeasureText(font, "", 20), 0);
}

// Expected position of one line, kept as factors because its width is known only after layout. The
// left edge is left + leftPerWidth * w: for w = 100, centred text starts at 150 - 50 = 100 and
// right-aligned text at 300 - 100 = 200.
struct AlignCase {
  TextAnchor anchor;
  float left;  // expected line start in a 300x100 box, as a function of the line width w
  float leftPerWidth;
  float topFraction;  // (box height - text height) times this
};

TEST(TextLayoutTest, LinesAreAlignedInTheirBox) {
  ui::Font& font = ui::Font::Default();
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0, 0, 0},       {TextAnchor::UpperCenter, 150, -0.5f, 0},
      {TextAnchor::UpperRight, 300, -1, 0},   {TextAnchor::MiddleLeft, 0, 0, 0.5f},
      {TextAnchor::MiddleCenter, 150, -0.5f, 0.5f}, {TextAnchor::LowerRight, 300, -1, 1},
  };
  for (const auto& c : cases) {
    TextLayout lay = ui::LayoutText(font, "Score 120", Settings(24, c.anchor), {300, 100});
    ASSERT_EQ(lay.lines.size(), 1u);
    float w = lay.lines[0].width;
    EXPECT_NEAR(lay.lines[0].left, c.left + c.leftPerWidth * w, 1e-3f) << engine::ToName(c.anchor);
    // The baseline lies one ascent below the top of the line, so subtracting it gives the top of
    // the text.
    float top = lay.lines[0].baseline - font.Ascent(24);
    EXPECT_NEAR(top, (100 - lay.height) * c.topFraction, 1e-3f) << engine::ToName(c.anchor);
    // The glyphs lie inside the line's span.
    for (const auto& g : lay.glyphs) {
      EXPECT_GE(g.x, lay.lines[0].left - 3);
      EXPECT_LE(g.x, lay.lines[0].left + w);
    }
  }
}

TEST(TextLayoutTest, WrappingBreaksAtSpacesWithinTheBoxWidth) {
  ui::Font& font = ui::Font::Default();
  const char* text = "jump over the springy trampolines";
  float oneLine = ui::MeasureText(font, text, 20);
  // Half of the measured one-line width guarantees that the text cannot fit on a single line.
  TextLayout wrapped = ui::LayoutText(font, text, Settings(20), {oneLine / 2, 200});
  EXPECT_GE(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, oneLine / 2 + 1e-3f);
  EXPECT_GT(wrapped.height, font.LineHeight(20));

  TextLayout overflow =
      ui::LayoutText(font, text, Settings(20, TextAnchor::UpperLeft, ui::HorizontalWrapMode::Overflow),
                     {oneLine / 2, 200});
  ASSERT_EQ(overflow.lines.size(), 1u);
  EXPECT_NEAR(overflow.width, oneLine, 1e-3f);

  // A word longer than the box stays whole; newlines always break.
  TextLayout longWord = ui::LayoutText(font, "trampolines", Settings(20), {10, 100});
  EXPECT_EQ(longWord.lines.size(), 1u);
  // The trailing newline opens a third, empty line, and newlines themselves produce no glyphs.
  TextLayout lines = ui::LayoutText(font, "a\nb\n", Settings(20), {300, 100});
  EXPECT_EQ(lines.lines.size(), 3u);
  EXPECT_EQ(lines.glyphs.size(), 2u);
}

TEST(TextLayoutTest, BrokenUtf8StillLaysOut) {
  ui::Font& font = ui::Font::Default();
  // The literal is split because B is a hex digit and would otherwise be read as part of the \xc3
  // escape. That byte starts a two-byte sequence but B cannot continue it, so B must survive as
  // its own glyph.
  TextLayout lay = ui::LayoutText(font, "A\xff\xc3" "B", Settings(20), {300, 100});
  EXPECT_EQ(lay.glyphs.size(), 4u);  // A, two replacement marks, B
  // The last two bytes encode one accented letter, so five bytes give four glyphs.
  TextLayout accents = ui::LayoutText(font, "Caf\xc3\xa9", Settings(20), {300, 100});
  EXPECT_EQ(accents.glyphs.size(), 4u);
}

class TextWidgetTest : public testing_support::UiTest {};

TEST_F(TextWidgetTest, DrawsOneAtlasQuadPerVisibleGlyphInsideItsRectangle) {
  engine::GameObject* o = Place("Label", nullptr, 100, 200, 400, 60);
  auto* t = o->AddComponent<ui::Text>();
  t->text = "Level 3";
  t->fontSize = 30;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = {1, 1, 0, 1};
  o->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  Frame();
  const auto& quads = sys->drawList().quads();
  ASSERT_EQ(quads.size(), 6u);  // the space has no pixels
  for (const auto& q : quads) {
    EXPECT_EQ(q.texture, ui::Font::Default().atlas());
    // The text colour's alpha of 1 times the group's 0.5.
    EXPECT_FLOAT_EQ(q.color.a, 0.5f);
    EXPECT_GE(q.x, 100);
    EXPECT_LE(q.x + q.w, 500);
    EXPECT_GE(q.y, 200);
    EXPECT_LE(q.y + q.h, 260);
  }
  // Centred: the margins either side are about equal.
  float left = quads.front().x - 100, right = 500 - (quads.back().x + quads.back().w);
  // These are the edges of the drawn quads, not of the measured line, hence the few pixels of
  // tolerance.
  EXPECT_NEAR(left, right, 4);
  EXPECT_EQ(t->text, "Level 3");
}

TEST_F(TextWidgetTest, FontSizeScalesWithTheCanvasAndChangesRelayOut) {
  engine::GameObject* o = Place("Label", nullptr, 0, 0, 600, 100);
  auto* t = o->AddComponent<ui::Text>();
  t->text = "00:59";
  t->fontSize = 20;
  t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  Frame();
  float atOne = t->layout().width;
  sys->SetScreenSize({1920, 1080});  // canvas scale 1.5
  Frame();
  EXPECT_NEAR(t->layout().width, atOne * 1.5f, 3);
  t->text = "00:58 and more";
  Frame();
  // The margin of 10 exceeds the tolerance of 3 above, so a layout left over from the old text
  // could not pass.
  EXPECT_GT(t->layout().width, atOne * 1.5f + 10);
}

}  // namespace
