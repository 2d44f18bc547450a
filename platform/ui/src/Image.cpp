/*
 * Turns an image into quads for the draw list: one for a plain picture, or up to nine for a sliced
 * one whose borders keep their size while the middle stretches. Populate drops what cannot be seen
 * and then picks one of the two ways. Both take their texture from currentTexture, which looks a
 * sprite up by name and remembers the answer.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "ui/UiSystem.h"

namespace ui {

namespace {

// A designer's length: not below zero, and nothing for a value that is not a number.
float Length(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }

// Borders of `a` and `b` at the two ends of `length`, shrunk alike when they do not fit.
std::pair<float, float> FitBorders(float a, float b, float length) {
  // Borders of 30 and 10 in a length of 20 give k = 0.5 and become 15 and 5, which meet without
  // overlapping.
  if (a + b > length && a + b > 0) {
    const float k = std::max(length, 0.0f) / (a + b);
    a *= k;
    b *= k;
  }
  return {a, b};
}

}  // namespace

// A texture set directly wins over the sprite name.
render::TexturePtr Image::currentTexture() {
  if (texture) return texture;
  if (sprite.empty()) return nullptr;
  // The attempt is remembered even when it gave nothing, so a missing sprite is not looked up
  // again for each drawing; a changed name starts a new attempt.
  if (!spriteTried_ || loadedSprite_ != sprite) {
    spriteTried_ = true;
    loadedSprite_ = sprite;
    spriteTexture_ = UiSystem::Get().LoadSprite(sprite);
  }
  return spriteTexture_;
}

render::Quad2D Image::MakeQuad(const Rect& rect) {
  render::Quad2D q;
  q.x = rect.x, q.y = rect.y, q.w = rect.w, q.h = rect.h;
  q.texture = currentTexture();
  if (preserveAspect && q.texture && q.texture->width() > 0 && q.texture->height() > 0 && rect.w > 0 &&
      rect.h > 0) {
    float pictureAspect = float(q.texture->width()) / float(q.texture->height());
    // The picture is fitted inside and centred: a square one in a 200x100 rectangle becomes
    // 100x100, moved 50 to the right.
    if (rect.w / rect.h > pictureAspect) {
      q.w = rect.h * pictureAspect;
      q.x = rect.x + (rect.w - q.w) * 0.5f;
    } else {
      q.h = rect.w / pictureAspect;
      q.y = rect.y + (rect.h - q.h) * 0.5f;
    }
  }
  switch (fillMethod) {
    case FillMethod::None: q.fill = render::Quad2D::Fill::None; break;
    case FillMethod::Horizontal: q.fill = render::Quad2D::Fill::Horizontal; break;
    case FillMethod::Radial360: q.fill = render::Quad2D::Fill::Radial360; break;
  }
  // Without a fill method the amount is forced to 1, so a leftover fillAmount has no effect.
  q.fillAmount = fillMethod == FillMethod::None ? 1.0f : engine::Clamp01(fillAmount);
  q.angle = glm::radians(rotation);
  return q;
}

void Image::AddSlices(const Rect& rect, float pixelScale, engine::Color color, render::DrawList2D& out) {
  render::TexturePtr tex = currentTexture();
  if (!tex || tex->width() <= 0 || tex->height() <= 0 || rect.w <= 0 || rect.h <= 0) return;
  const float texW = float(tex->width()), texH = float(tex->height());
  // The borders in picture pixels, kept inside the picture.
  float bl = Length(border.x), bt = Length(border.y), br = Length(border.z), bb = Length(border.w);
  // Shrinking in picture pixels keeps the texture edges below in rising order. The warning is
  // given once per image, as this runs for each drawing.
  if (bl + br > texW || bt + bb > texH) {
    if (!borderWarned_) {
      borderWarned_ = true;
      engine::Log::Warning("Image '" + gameObject().name() + "': border larger than its picture '" + tex->name() +
                           "'; shrunk to fit");
    }
    std::tie(bl, br) = FitBorders(bl, br, texW);
    std::tie(bt, bb) = FitBorders(bt, bb, texH);
  }
  // A horizontal fill shortens the whole strip instead of cutting it off, so the right border
  // stays visible at the end of a part-filled bar.
  const float drawnW = fillMethod == FillMethod::Horizontal ? rect.w * engine::Clamp01(fillAmount) : rect.w;
  if (drawnW <= 0) return;
  // Window pixels per picture pixel; past a million the borders only ever shrink to fit.
  const float unit = std::min(Length(Length(borderScale) * pixelScale), 1e6f);
  // Fitted a second time, now to the drawn size, since a short bar may be narrower than its two
  // borders.
  const auto [l, r] = FitBorders(bl * unit, br * unit, drawnW);
  const auto [t, b] = FitBorders(bt * unit, bb * unit, rect.h);
  // Four edges each way bound three bands. A picture 32 wide with borders of 8, drawn 100 wide at
  // unit 2, has x edges 0, 16, 84, 100 and u edges 0, 0.25, 0.75, 1.
  const float xs[4] = {rect.x, rect.x + l, rect.x + drawnW - r, rect.x + drawnW};
  const float ys[4] = {rect.y, rect.y + t, rect.y + rect.h - b, rect.y + rect.h};
  const float us[4] = {0, bl / texW, 1 - br / texW, 1};
  const float vs[4] = {0, bt / texH, 1 - bb / texH, 1};
  render::Quad2D q;
  q.texture = tex;
  q.color = color;
  q.angle = glm::radians(rotation);
  // A radial fill cannot be had by shortening, so it is passed on with each quad, along with the
  // part of the whole that the quad covers.
  if (fillMethod == FillMethod::Radial360) {
    q.fill = render::Quad2D::Fill::Radial360;
    q.fillAmount = engine::Clamp01(fillAmount);
  }
  for (int row = 0; row < 3; ++row) {
    q.y = ys[row];
    q.h = ys[row + 1] - ys[row];
    // A band is empty where there is no border, or where the borders leave no middle.
    if (q.h <= 0) continue;
    q.v0 = vs[row], q.v1 = vs[row + 1];
    q.part0y = (ys[row] - rect.y) / rect.h, q.part1y = (ys[row + 1] - rect.y) / rect.h;
    for (int col = 0; col < 3; ++col) {
      q.x = xs[col];
      q.w = xs[col + 1] - xs[col];
      if (q.w <= 0) continue;
      q.u0 = us[col], q.u1 = us[col + 1];
      // Measured against the whole rectangle, so a filled bar turns about the same centre.
      q.part0x = (xs[col] - rect.x) / rect.w, q.part1x = (xs[col + 1] - rect.x) / rect.w;
      out.Add(q);
    }
  }
}

void Image::Populate(const DrawContext& ctx, render::DrawList2D& out) {
  engine::Color c = DrawColor(ctx.alpha);
  if (c.a <= 0 || ctx.rect.w <= 0 || ctx.rect.h <= 0) return;
  if (fillMethod != FillMethod::None && fillAmount <= 0) return;
  // A sliced image without a picture has nothing to slice and falls through to a single quad.
  if (imageType == ImageType::Sliced && currentTexture()) {
    AddSlices(ctx.rect, ctx.pixelScale, c, out);
    return;
  }
  render::Quad2D q = MakeQuad(ctx.rect);
  q.color = c;
  out.Add(q);
}

REGISTER_COMPONENT(Image);

}  // namespace ui
