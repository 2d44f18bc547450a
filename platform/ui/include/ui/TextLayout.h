// Line breaking and placement of a text inside a box, in pixels.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Enum.h"
#include "engine/Math.h"

namespace ui {

class Font;

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
inline constexpr std::array<engine::EnumName<TextAnchor>, 9> kTextAnchorNames{{
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};
constexpr std::span<const engine::EnumName<TextAnchor>> EnumNames(TextAnchor) { return kTextAnchorNames; }

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
inline constexpr std::array<engine::EnumName<HorizontalWrapMode>, 2> kWrapModeNames{{
    {HorizontalWrapMode::Wrap, "Wrap"},
    {HorizontalWrapMode::Overflow, "Overflow"},
}};
constexpr std::span<const engine::EnumName<HorizontalWrapMode>> EnumNames(HorizontalWrapMode) {
  return kWrapModeNames;
}

struct TextSettings {
  int pixelSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;  // multiple of the font's line height
  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct PlacedGlyph {
  int glyphId = 0;   // Font::glyph(id)
  float x = 0, y = 0;  // top-left of the glyph's bitmap, relative to the box's top-left
  int line = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // only glyphs with pixels
  struct Line {
    float left = 0;    // relative to the box
    float width = 0;
    float baseline = 0;
  };
  std::vector<Line> lines;
  float width = 0;   // the widest line
  float height = 0;  // from the first line's top to the last line's bottom
};

// Lays out UTF-8 text in a box (pixels). Lines break at '\n' and, when wrapping, at
// spaces before a word that would cross the box's right edge (a word longer than the
// box stays whole). Invalid UTF-8 bytes show as U+FFFD.
TextLayout LayoutText(Font& font, std::string_view utf8, const TextSettings& settings, engine::Vec2 box);

// Width in pixels of a single line of text.
float MeasureText(Font& font, std::string_view utf8, int pixelSize);

}  // namespace ui
