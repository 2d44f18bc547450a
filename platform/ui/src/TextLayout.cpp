/*
 * Turns UTF-8 text into placed glyphs and lines, in pixels from the box's top left corner.
 * LayoutText decodes the text, finds a glyph id for each code point, breaks the text into spans
 * and then aligns each span and walks a pen along it. Spans index the code points and the ids
 * alike, so the two lists must stay the same length. MeasureText uses the same path without
 * wrapping.
 */
#include "ui/TextLayout.h"

#include <algorithm>
#include <limits>

#include "Utf8.h"
#include "ui/Font.h"

namespace ui {

namespace {

struct Span {
  size_t begin, end;  // code points [begin, end)
  float width;
};

// Pen advance over [begin, end), kerning included.
float Measure(Font& font, const std::vector<int>& ids, size_t begin, size_t end, int px) {
  float w = 0;
  for (size_t i = begin; i < end; ++i) {
    if (i > begin) w += font.Kerning(ids[i - 1], ids[i], px);
    w += font.glyph(ids[i]).advance;
  }
  return w;
}

}  // namespace

TextLayout LayoutText(Font& font, std::string_view utf8, const TextSettings& s, engine::Vec2 box) {
  TextLayout out;
  const int px = s.pixelSize > 0 ? s.pixelSize : 1;
  std::vector<char32_t> cps;
  DecodeUtf8(utf8, cps);
  std::vector<int> ids(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    // Control characters get the glyph of a space instead of being removed, which keeps ids in
    // step with cps. A tab therefore takes a space's width but offers no place to break, as the
    // search below looks for ' ' in cps.
    char32_t c = cps[i] == '\t' ? U' ' : cps[i];
    ids[i] = font.GlyphId(c == '\n' || c == '\r' ? U' ' : c, px);
  }

  const float wrapWidth =
      s.wrap == HorizontalWrapMode::Wrap ? box.x : std::numeric_limits<float>::infinity();
  const float space = font.glyph(font.GlyphId(U' ', px)).advance;

  // Greedy line filling, paragraph by paragraph; a line keeps the spaces inside it and
  // drops the one it was broken at.
  std::vector<Span> lines;
  size_t p = 0;
  // Reaching the size itself is allowed, so that text ending in '\n' gets one more pass and its
  // empty last line.
  while (p <= cps.size()) {
    size_t paraEnd = p;
    while (paraEnd < cps.size() && cps[paraEnd] != '\n') ++paraEnd;
    size_t lineBegin = p, lineEnd = p;
    float lineWidth = 0;
    bool lineHasWord = false;
    size_t w = p;
    while (w <= paraEnd) {
      size_t wordEnd = w;
      while (wordEnd < paraEnd && cps[wordEnd] != ' ') ++wordEnd;
      float wordWidth = Measure(font, ids, w, wordEnd, px);
      // The first word is taken whatever its width, so a word wider than the box overflows instead
      // of leaving an empty line before it.
      if (!lineHasWord) {
        lineEnd = wordEnd;
        lineWidth = wordWidth;
        // With a wrap width of 100 and a space of 5, words of 40, 50 and 30 give 95, which fits,
        // and then 130, which does not; the third word starts a new line.
        lineHasWord = true;
      } else if (lineWidth + space + wordWidth > wrapWidth) {
        lines.push_back({lineBegin, lineEnd, lineWidth});
        lineBegin = w;
        lineEnd = wordEnd;
        lineWidth = wordWidth;
      } else {
        lineEnd = wordEnd;
        lineWidth += space + wordWidth;
      }
      w = wordEnd + 1;  // past the space (or the paragraph's end)
    }
    // The loop stores a line only when it breaks, so the paragraph's last one is added here.
    lines.push_back({lineBegin, lineEnd, lineWidth});
    p = paraEnd + 1;
  }
  // Text ending in '\n' has an empty last line; an empty text has no lines at all.
  if (cps.empty()) lines.clear();

  const float lineHeight = font.LineHeight(px) * s.lineSpacing;
  const float ascent = font.Ascent(px), descent = font.Descent(px);
  const int n = static_cast<int>(lines.size());
  // Line height counts only between baselines: three lines with ascent 12, descent 4 and line
  // height 20 are 16 + 40 = 56 high.
  out.height = n > 0 ? ascent + descent + float(n - 1) * lineHeight : 0;
  // The alignment counts row by row in threes, so 5 is column 2 (right) in row 1 (middle).
  const int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  // Text taller than the box gets a negative top when centred or at the bottom and sticks out
  // there; wide lines do the same with their left edge.
  const float top = row == 0 ? 0 : row == 1 ? (box.y - out.height) * 0.5f : box.y - out.height;

  for (int li = 0; li < n; ++li) {
    const Span& span = lines[size_t(li)];
    TextLayout::Line line;
    line.width = span.width;
    line.left = col == 0 ? 0 : col == 1 ? (box.x - span.width) * 0.5f : box.x - span.width;
    line.baseline = top + ascent + float(li) * lineHeight;
    out.width = std::max(out.width, span.width);
    float pen = line.left;
    for (size_t i = span.begin; i < span.end; ++i) {
      // No kerning at the start of a line, where the glyph before belongs to another line or is
      // the dropped space.
      if (i > span.begin) pen += font.Kerning(ids[i - 1], ids[i], px);
      const Font::Glyph& g = font.glyph(ids[i]);
      // Blank glyphs are left out of the result but still move the pen.
      if (g.width > 0 && g.height > 0)
        out.glyphs.push_back({ids[i], pen + float(g.x0), line.baseline + float(g.y0), li});
      pen += g.advance;
    }
    out.lines.push_back(line);
  }
  return out;
}

// Gives the width of the widest line. The empty box does not matter, because nothing wraps and
// alignment does not change a line's width.
float MeasureText(Font& font, std::string_view utf8, int pixelSize) {
  TextSettings s;
  s.pixelSize = pixelSize;
  s.wrap = HorizontalWrapMode::Overflow;
  return LayoutText(font, utf8, s, {0, 0}).width;
}

}  // namespace ui
