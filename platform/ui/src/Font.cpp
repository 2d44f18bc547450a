/*
 * Turns code points into glyph metrics and keeps their coverage pictures in one square RGBA atlas.
 * GlyphId measures a glyph once per size and returns an index that the other methods take;
 * EnsureInAtlas rasterises it later, when it is about to be drawn. Room is handed out in shelves:
 * the atlas doubles up to its limit and is then cleared, which raises generation_ and makes
 * earlier placements stale. A font that fails to load still hands out ids, but its glyphs are
 * blank.
 */
#include "ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

// The TrueType reader lives in this file only (static, so no other module's copy clashes).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace ui {

namespace {
constexpr int kFirstAtlasSize = 512;
constexpr int kMaxAtlasSize = 4096;
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge
}  // namespace

struct Font::Impl {
  // The font info keeps a pointer into these bytes, so they must stay in place and unchanged while
  // the font is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float Scale(int pixelSize) const { return stbtt_ScaleForPixelHeight(&info, float(pixelSize)); }
};

namespace {
Font* gDefault = nullptr;
// The atlas outlives worlds; a new world may bring a new GL context, so it is uploaded
// again rather than trusting a texture name from the old one.
const bool kAtlasReset = engine::OnProcessReset([] {
  if (!gDefault) return;
  gDefault->atlas()->gpuId = 0;
  gDefault->atlas()->gpuVersion = ~0u;
});
}  // namespace

Font& Font::Default() {
  if (!gDefault) gDefault = new Font(kDefaultPath);  // lives for the process, like the file it reads
  return *gDefault;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
  std::string why;
  if (auto bytes = engine::Files::ReadAll(path, engine::Files::kMediaFileLimit, &why))
    impl_->data.assign(bytes->begin(), bytes->end());
  // A failed load is logged and leaves loaded_ unset, but construction goes on, so callers still
  // get an object with a valid atlas.
  if (impl_->data.empty()) {
    engine::Log::Error("Font: cannot read '" + path + "'" + (why.empty() ? "" : " (" + why + ")") +
                       "; texts will be empty");
  } else {
    // A font collection holds several fonts; this takes the first, and a negative offset means the
    // bytes are no font at all.
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
      engine::Log::Error("Font: '" + path + "' is not a TrueType font; texts will be empty");
    } else {
      loaded_ = true;
      stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    }
  }
  render::Image img;
  img.width = img.height = kFirstAtlasSize;
  img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
  atlas_ = std::make_shared<render::Texture>(std::move(img), "font:" + path);
  ClearAtlas();
}

Font::~Font() = default;

// The key holds the size in the upper 32 bits and the code point in the lower, so 'A' (65) at 16
// pixels is 16 * 2^32 + 65 and the same letter at 17 is a separate glyph. The id is the glyph's
// place in glyphs_, where new ones go at the end, so earlier ids keep their meaning. An unloaded
// font or a size of zero or less still gets an id, without metrics from the font.
int Font::GlyphId(char32_t codepoint, int pixelSize) {
  std::uint64_t key = (std::uint64_t(pixelSize) << 32) | std::uint64_t(codepoint);
  auto it = glyphIds_.find(key);
  if (it != glyphIds_.end()) return it->second;
  Glyph g;
  g.pixelSize = pixelSize;
  if (loaded_ && pixelSize > 0) {
    float scale = impl_->Scale(pixelSize);
    // A character the font lacks gives index 0, the font's own missing-glyph shape.
    g.index = stbtt_FindGlyphIndex(&impl_->info, int(codepoint));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, g.index, &advance, &lsb);
    g.advance = float(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in whole pixels relative to the pen on the baseline, with y growing downwards, so
    // y0 is negative for a glyph that rises above it.
    stbtt_GetGlyphBitmapBox(&impl_->info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    g.x0 = x0, g.y0 = y0;
    g.width = x1 - x0, g.height = y1 - y0;
    // A space has no outline; with a zero size it is never rasterised, but its advance still moves
    // the pen.
    if (stbtt_IsGlyphEmpty(&impl_->info, g.index)) g.width = g.height = 0;
  }
  glyphs_.push_back(g);
  int id = int(glyphs_.size()) - 1;
  glyphIds_.emplace(key, id);
  return id;
}

// Both ids must come from GlyphId. The result is scaled by the pixelSize given here, not by the
// size stored in the glyphs.
float Font::Kerning(int leftId, int rightId, int pixelSize) const {
  if (!loaded_ || pixelSize <= 0) return 0;
  int k = stbtt_GetGlyphKernAdvance(&impl_->info, glyphs_[size_t(leftId)].index, glyphs_[size_t(rightId)].index);
  return float(k) * impl_->Scale(pixelSize);
}

float Font::Ascent(int pixelSize) const { return loaded_ ? float(impl_->ascent) * impl_->Scale(pixelSize) : 0; }
// The font gives the descent as a negative number below the baseline; turning the sign makes it a
// distance that can be added.
float Font::Descent(int pixelSize) const {
  return loaded_ ? -float(impl_->descent) * impl_->Scale(pixelSize) : 0;
}
// Subtracting the negative descent adds it. With ascent 800, descent -200 and gap 90 the sum is
// 1090 units; at 16 pixels the scale is 16 / 1000, which gives 17.44.
float Font::LineHeight(int pixelSize) const {
  if (!loaded_) return float(pixelSize);
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(pixelSize);
}

// Gives true only when the glyph's pixels are in the current atlas, so atlasX and atlasY may be
// read only after that. Blank glyphs and ones that find no room give false.
bool Font::EnsureInAtlas(int id) {
  Glyph& g = glyphs_[size_t(id)];
  if (g.width <= 0 || g.height <= 0) return false;
  if (g.atlasGeneration == generation_) return true;
  int x = 0, y = 0;
  if (!PlaceInAtlas(g.width, g.height, x, y)) return false;
  float scale = impl_->Scale(g.pixelSize);
  std::vector<unsigned char> bitmap(size_t(g.width) * size_t(g.height));
  stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), g.width, g.height, g.width, scale, scale, g.index);
  // Fetched after the placement, because growing the atlas there replaces the image and its
  // buffer.
  render::Image& img = atlas_->mutableImage();
  for (int row = 0; row < g.height; ++row) {
    std::uint8_t* dst = img.rgba.data() + (size_t(y + row) * size_t(img.width) + size_t(x)) * 4;
    const unsigned char* src = bitmap.data() + size_t(row) * size_t(g.width);
    for (int col = 0; col < g.width; ++col) {
      // Coverage goes into alpha over plain white, which leaves the colour to the quad.
      dst[col * 4 + 0] = 255;
      dst[col * 4 + 1] = 255;
      dst[col * 4 + 2] = 255;
      dst[col * 4 + 3] = src[col];
    }
  }
  g.atlasX = x, g.atlasY = y;
  // Placing may have cleared the atlas and raised generation_, so the stamp has to be taken now
  // and not before.
  g.atlasGeneration = generation_;
  return true;
}

// Fills shelves from left to right and stacks them downwards, each as high as its tallest glyph.
// After growing or clearing, the checks start again, because the size or the shelf position has
// changed.
bool Font::PlaceInAtlas(int w, int h, int& x, int& y) {
  for (;;) {
    int size = atlas_->width();
    if (w + kPadding > size || h + kPadding > size) {
      // At the largest size clearing would not help a glyph that is too big by itself, so it is
      // refused.
      if (size >= kMaxAtlasSize) return false;
      GrowAtlas();
      continue;
    }
    // In a 512 atlas with shelfX_ at 500, a glyph 20 wide needs 521, so it starts a new shelf.
    if (shelfX_ + w + kPadding > size) {  // next shelf
      shelfY_ += shelfHeight_;
      shelfX_ = kPadding;
      shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > atlas_->height()) {
      if (size < kMaxAtlasSize) {
        GrowAtlas();
      } else {
        engine::Log::Warning("Font: glyph atlas full; starting it again");
        ClearAtlas();
      }
      continue;
    }
    x = shelfX_, y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
  }
}

// generation_ stays as it is, so placed glyphs need no new rasterising. Their texture coordinates
// are fractions of the atlas size, though, and must be worked out again. Rows are copied one by
// one because the row length doubles.
void Font::GrowAtlas() {
  const render::Image& old = atlas_->image();
  render::Image bigger;
  bigger.width = old.width * 2;
  bigger.height = old.height * 2;
  bigger.rgba.assign(size_t(bigger.width) * size_t(bigger.height) * 4, 0);
  for (int row = 0; row < old.height; ++row)
    std::memcpy(bigger.rgba.data() + size_t(row) * size_t(bigger.width) * 4,
                old.rgba.data() + size_t(row) * size_t(old.width) * 4, size_t(old.width) * 4);
  // Existing glyphs keep their pixel places; the free shelf continues to the new width.
  atlas_->mutableImage() = std::move(bigger);
}

void Font::ClearAtlas() {
  render::Image& img = atlas_->mutableImage();
  std::fill(img.rgba.begin(), img.rgba.end(), std::uint8_t(0));
  // Raising the number makes every earlier placement stale at once, without a walk over the
  // glyphs.
  ++generation_;
  shelfX_ = kPadding;
  shelfY_ = kPadding;
  shelfHeight_ = 0;
}

}  // namespace ui
