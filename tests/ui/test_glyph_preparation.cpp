// A scene's texts have their glyphs in the font's atlas once the scene is loaded, panels not
// shown yet included, so the frame that opens a panel rasterises nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/WorldFixture.h"
#include "ui/Font.h"
#include "ui/UiSystem.h"

namespace {

class GlyphPreparationTest : public testing_support::WorldTest {
 protected:
  // Whether the font has rasterised `cp` at `pixelSize` into its current atlas.
  static bool InAtlas(char32_t cp, int pixelSize) {
    ui::Font& font = ui::Font::Default();
    const ui::Font::Glyph& g = font.glyph(font.GlyphId(cp, pixelSize));
    return g.atlasGeneration == font.atlasGeneration();
  }
};

TEST_F(GlyphPreparationTest, HiddenAndShrunkPanelsAreRasterisedAtTheirShownSizeWhenTheSceneLoads) {
  if (!ui::Font::Default().loaded()) GTEST_SKIP() << "no interface font on this machine";
  ui::UiSystem::Get().SetScreenSize({1280, 720});
  // Sizes no other test draws at (the font lives for the process): a 640x360 canvas at
  // 1280x720 is scale 2, so 18.5 units are 37 pixels; the shrunk panel's 21.5 are 43.
  WriteScene("Panels", R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Canvas", "referenceResolution": [640, 360], "matchWidthOrHeight": 0}, {"type": "RectTransform"}],
    "children": [
      {"name": "WonPanel", "active": false, "components": [{"type": "RectTransform"}],
       "children": [{"name": "Title", "components": [{"type": "RectTransform"},
                     {"type": "Text", "text": "Qz", "fontSize": 18.5}]}]},
      {"name": "GrowingPanel", "scale": [0, 0, 1], "components": [{"type": "RectTransform"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                     {"type": "Text", "text": "Kj", "fontSize": 21.5}]}]}]},
    {"name": "Loose", "components": [{"type": "Text", "text": "Xy", "fontSize": 19.5}]}]})");
  for (char32_t cp : {U'Q', U'z', U'5', U'K', U'j'}) ASSERT_FALSE(InAtlas(cp, cp == U'K' || cp == U'j' ? 43 : 37));
  world->LoadScene("Panels");
  Frame();
  // The hidden panel's text and a counter's digits at its size; the shrunk one at full size.
  EXPECT_TRUE(InAtlas(U'Q', 37));
  EXPECT_TRUE(InAtlas(U'z', 37));
  EXPECT_TRUE(InAtlas(U'5', 37));
  EXPECT_TRUE(InAtlas(U'K', 43));
  EXPECT_TRUE(InAtlas(U'j', 43));
  // A text under no canvas has no size to prepare for: it waits for its first draw.
  EXPECT_FALSE(InAtlas(U'X', 39));
}

}  // namespace
