// A TrueType font rasterised on demand into one glyph atlas texture.
//
// Glyphs are kept per whole pixel size; the atlas starts at 512x512 and doubles (up to
// 4096) when full, keeping every glyph where it is, so a laid-out text stays valid.
// Only when the largest atlas is full is it cleared (and `atlasGeneration` changes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/Image.h"

namespace ui {

class Font {
 public:
  // DejaVu Sans from the system's fonts.
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The interface's font (loaded on first use; a missing file is logged once).
  static Font& Default();

  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return loaded_; }
  const std::string& path() const { return path_; }

  struct Glyph {
    float advance = 0;        // pixels to the next pen position
    int x0 = 0, y0 = 0;       // bitmap's top-left, relative to the pen on the baseline
    int width = 0, height = 0;  // bitmap size in pixels (0 for blanks)
    int index = 0;            // the font's glyph number
    int pixelSize = 0;
    // Place in the atlas, once rasterised (generation tells whether it is current).
    int atlasX = 0, atlasY = 0;
    unsigned atlasGeneration = 0;
  };

  // A glyph's metrics for a pixel size (cached); returns its id.
  int GlyphId(char32_t codepoint, int pixelSize);
  const Glyph& glyph(int id) const { return glyphs_[static_cast<size_t>(id)]; }
  float Kerning(int leftId, int rightId, int pixelSize) const;

  // Vertical metrics for a pixel size: ascent above the baseline, descent below it
  // (positive), and the distance between two baselines.
  float Ascent(int pixelSize) const;
  float Descent(int pixelSize) const;
  float LineHeight(int pixelSize) const;

  // Rasterises the glyph into the atlas when it is not there yet; false when it has no
  // pixels. (atlasX, atlasY) then give its place.
  bool EnsureInAtlas(int id);
  const render::TexturePtr& atlas() const { return atlas_; }
  unsigned atlasGeneration() const { return generation_; }

 private:
  bool PlaceInAtlas(int w, int h, int& x, int& y);
  void GrowAtlas();
  void ClearAtlas();

  struct Impl;
  std::unique_ptr<Impl> impl_;  // the TrueType reader
  std::string path_;
  bool loaded_ = false;
  std::vector<Glyph> glyphs_;
  std::unordered_map<std::uint64_t, int> glyphIds_;  // (pixel size, codepoint) -> id
  render::TexturePtr atlas_;
  unsigned generation_ = 1;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace ui
