/*
 * Paints clip frames in software into one RGBA buffer, which is repainted in full for each frame.
 * The constructor sizes the buffer and loads a font if the plan has text; drawing then layers a
 * gradient, discs, squares, a progress bar and two text lines, later ones covering earlier ones.
 * All but the gradient goes through one blending routine that clips to the canvas, so shapes may
 * lie partly outside it. Motion depends only on the plan and the frame index, so frames can be
 * drawn in any order.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// Our own copy of the rasteriser, private to this file (the game's interface has another).
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace videogen {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kPi = 3.14159265f;

Rgb Mix(Rgb a, Rgb b, float t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(float(x) + (float(y) - float(x)) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
Rgb Lighter(Rgb c, float t) { return Mix(c, {255, 255, 255}, t); }
Rgb Darker(Rgb c, float t) { return Mix(c, {0, 0, 0}, t); }

}  // namespace

// info points into bytes, so bytes must stay unchanged for as long as info is used.
struct Painter::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

// The converter to the video's 4:2:0 pictures reads whole groups of pixels, past the end
// of the last row when the width is not a multiple of the group: the canvas has room.
constexpr size_t kConvertSlack = 256;

Painter::Painter(const ClipPlan& plan)
    : spec_(plan), rgba_(size_t(plan.width) * size_t(plan.height) * 4 + kConvertSlack, 255) {
  if (spec_.title.empty() && spec_.caption.empty()) return;
  std::ifstream in(kFontPath, std::ios::binary);
  auto* font = new Font;
  font->bytes.assign(std::istreambuf_iterator<char>(in), {});
  // An unreadable file leaves bytes empty and is caught before the parser runs. On either failure
  // font_ stays null, which makes Text do nothing.
  if (font->bytes.empty() || !stbtt_InitFont(&font->info, font->bytes.data(), 0)) {
    std::fprintf(stderr, "videogen: no font at %s; clips are drawn without their titles\n", kFontPath);
    delete font;
    return;
  }
  font_ = font;
}

Painter::~Painter() { delete font_; }

void Painter::Blend(int x, int y, Rgb c, float alpha) {
  if (x < 0 || y < 0 || x >= spec_.width || y >= spec_.height || alpha <= 0) return;
  alpha = std::min(alpha, 1.0f);
  std::uint8_t* p = &rgba_[(size_t(y) * size_t(spec_.width) + size_t(x)) * 4];
  const Rgb old{p[0], p[1], p[2]};
  const Rgb mixed = Mix(old, c, alpha);
  p[0] = mixed.r, p[1] = mixed.g, p[2] = mixed.b, p[3] = 255;
}

void Painter::Fill(Rgb top, Rgb bottom) {
  for (int y = 0; y < spec_.height; ++y) {
    // The last row reaches exactly the bottom colour; the max avoids dividing by zero on a canvas
    // one row high.
    const Rgb c = Mix(top, bottom, float(y) / float(std::max(1, spec_.height - 1)));
    std::uint8_t* row = &rgba_[size_t(y) * size_t(spec_.width) * 4];
    for (int x = 0; x < spec_.width; ++x) row[x * 4] = c.r, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.b, row[x * 4 + 3] = 255;
  }
}

void Painter::Disc(float cx, float cy, float r, Rgb c, float alpha) {
  const int x0 = int(std::floor(cx - r - 1)), x1 = int(std::ceil(cx + r + 1));
  const int y0 = int(std::floor(cy - r - 1)), y1 = int(std::ceil(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      // Coverage falls from 1 to 0 across one pixel at the rim, which smooths it: with r = 10, a
      // distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0.
      Blend(x, y, c, alpha * std::clamp(r - d + 0.5f, 0.0f, 1.0f));
    }
}

void Painter::Square(float cx, float cy, float half, float angle, Rgb c, float alpha) {
  // A turned square's corner lies about 1.414 * half from its centre, so 1.5 covers any angle.
  const float reach = half * 1.5f + 1;
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int y = int(cy - reach); y <= int(cy + reach); ++y)
    for (int x = int(cx - reach); x <= int(cx + reach); ++x) {
      const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      // Turns the pixel's offset into the square's own axes, where the larger of u and v tells how
      // near the closest side is.
      const float u = std::abs(dx * ca + dy * sa), v = std::abs(-dx * sa + dy * ca);
      Blend(x, y, c, alpha * std::clamp(half - std::max(u, v) + 0.5f, 0.0f, 1.0f));
    }
}

void Painter::Text(const std::string& text, float centreY, float pixelHeight, Rgb c) {
  if (!font_ || text.empty()) return;
  const stbtt_fontinfo& f = font_->info;
  float scale = stbtt_ScaleForPixelHeight(&f, pixelHeight);
  // Measure first, so the line can be centred and shrunk to fit the width.
  auto measure = [&](float s) {
    float w = 0;
    // Each byte is taken as one code point, so multi-byte UTF-8 characters would not come out as
    // single letters.
    for (unsigned char ch : text) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&f, ch, &advance, &lsb);
      w += float(advance) * s;
    }
    return w;
  };
  const float maxWidth = float(spec_.width) * 0.9f;
  // Width grows linearly with scale, so one correction is enough: 540 pixels against a limit of
  // 432 multiplies the scale by 0.8.
  if (float w = measure(scale); w > maxWidth) scale *= maxWidth / w;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
  // descent is negative for fonts that reach below the baseline, so this centres the span from
  // ascent to descent on centreY.
  const float baseline = centreY + float(ascent + descent) * scale * 0.5f;
  float pen = (float(spec_.width) - measure(scale)) * 0.5f;
  for (unsigned char ch : text) {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* glyph = stbtt_GetCodepointBitmap(&f, scale, scale, ch, &w, &h, &xoff, &yoff);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float a = float(glyph[y * w + x]) / 255.0f;
        // A soft shadow first keeps the title readable over the shapes.
        Blend(int(pen) + xoff + x + 2, int(baseline) + yoff + y + 2, {0, 0, 0}, a * 0.5f);
      }
    // A second pass, since shadow pixels drawn in the same loop would darken parts of this letter
    // already painted.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Blend(int(pen) + xoff + x, int(baseline) + yoff + y, c, float(glyph[y * w + x]) / 255.0f);
    stbtt_FreeBitmap(glyph, nullptr);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f, ch, &advance, &lsb);
    pen += float(advance) * scale;
  }
}

// The returned reference is to the shared canvas, so the next call overwrites its pixels.
const std::vector<std::uint8_t>& Painter::Draw(int index) {
  const float t = float(index) / float(spec_.fps);
  const float w = float(spec_.width), h = float(spec_.height);
  const float unit = std::min(w, h);
  Fill(Lighter(spec_.colour, 0.25f), Darker(spec_.colour, 0.35f));
  // Discs drift across and bob; squares turn. Speeds and phases depend on the variant.
  for (int i = 0; i < 5; ++i) {
    const float phase = float(i) * 1.3f + float(spec_.variant) * 0.7f;
    const float speed = 0.08f + 0.03f * float((i + spec_.variant) % 3);
    // The path runs 0.2 * unit past both sides, more than the largest radius of 0.1 * unit, so the
    // jump back happens out of sight. At 480x270, x runs from -54 to 534.
    const float x = std::fmod(phase * 0.37f + t * speed, 1.0f) * (w + unit * 0.4f) - unit * 0.2f;
    const float y = h * (0.2f + 0.15f * float(i)) + std::sin(t * 2.0f + phase) * unit * 0.06f;
    Disc(x, y, unit * (0.06f + 0.02f * float(i % 3)), Lighter(spec_.colour, 0.55f), 0.7f);
  }
  for (int i = 0; i < 3; ++i) {
    const float cx = w * (0.2f + 0.3f * float(i));
    const float cy = h * 0.8f + std::sin(t * 3.0f + float(i)) * unit * 0.04f;
    Square(cx, cy, unit * 0.07f, t * (1.0f + 0.5f * float(i)) + float(spec_.variant), Darker(spec_.colour, 0.5f), 0.8f);
  }
  // A bar that fills over the clip shows the time passing.
  const float fill = std::clamp(t / float(spec_.seconds), 0.0f, 1.0f);
  for (int y = int(h) - std::max(2, int(unit * 0.02f)); y < int(h); ++y)
    for (int x = 0; x < int(w * fill); ++x) Blend(x, y, {255, 255, 255}, 0.9f);
  const float pulse = 1.0f + 0.04f * std::sin(t * 2.0f * kPi);
  // A title too wide for the canvas is shrunk to the same width whatever the pulse, so it stays
  // still.
  Text(spec_.title, h * 0.42f, unit * 0.16f * pulse, {255, 255, 255});
  Text(spec_.caption, h * 0.6f, unit * 0.07f, Lighter(spec_.colour, 0.8f));
  return rgba_;
}

}  // namespace videogen
