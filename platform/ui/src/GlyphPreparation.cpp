#include "GlyphPreparation.h"

#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Utf8.h"
#include "engine/GameObject.h"
#include "ui/Canvas.h"
#include "ui/Font.h"
#include "ui/Text.h"

namespace ui {

namespace {

// Counters are rewritten while a panel plays: their digits come with the text's size.
constexpr std::string_view kDigits = "0123456789";

struct Preparer {
  engine::Vec2 screen;
  Font& (*getFont)();
  Font* font = nullptr;
  std::vector<char32_t> codepoints;
  std::unordered_set<int> sizesWithDigits;
  int added = 0;

  void Add(std::string_view text, int pixelSize) {
    if (!font) font = &getFont();
    if (!font->loaded()) return;
    DecodeUtf8(text, codepoints);
    for (char32_t cp : codepoints) {
      const int id = font->GlyphId(cp, pixelSize);
      const Font::Glyph& g = font->glyph(id);
      if (g.width == 0 || g.atlasGeneration == font->atlasGeneration()) continue;
      if (font->EnsureInAtlas(id)) ++added;
    }
  }

  // `scale`: pixels per unit at this object, 0 while under no canvas.
  void Visit(const engine::GameObject& obj, float scale, bool root) {
    if (const Canvas* canvas = obj.GetComponent<Canvas>()) {
      scale = canvas->ScaleFor(screen);
    } else if (!root && scale > 0) {
      // A panel scaled to nothing (about to grow in) is prepared at its full size.
      const float s = std::abs(obj.localScale().y);
      if (s > 0) scale *= s;
    }
    if (scale > 0) {
      for (const Text* text : obj.GetComponents<Text>()) {
        if (text->text.empty()) continue;
        const int px = std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
        Add(text->text, px);
        if (sizesWithDigits.insert(px).second) Add(kDigits, px);
      }
    }
    for (const auto& child : obj.children()) Visit(*child, scale, false);
  }
};

}  // namespace

int PrepareGlyphs(const engine::Scene& scene, engine::Vec2 screenSize, Font& (*font)()) {
  Preparer p{screenSize, font, nullptr, {}, {}, 0};
  for (const auto& root : scene.roots()) p.Visit(*root, 0, true);
  return p.added;
}

}  // namespace ui
