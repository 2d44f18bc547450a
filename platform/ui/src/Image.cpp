#include "ui/Image.h"

#include <algorithm>

#include "engine/Registry.h"
#include "ui/UiSystem.h"

namespace ui {

render::TexturePtr Image::currentTexture() {
  if (texture) return texture;
  if (sprite.empty()) return nullptr;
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
  q.fillAmount = fillMethod == FillMethod::None ? 1.0f : engine::Clamp01(fillAmount);
  q.angle = glm::radians(rotation);
  return q;
}

void Image::Populate(const DrawContext& ctx, render::DrawList2D& out) {
  engine::Color c = DrawColor(ctx.alpha);
  if (c.a <= 0 || ctx.rect.w <= 0 || ctx.rect.h <= 0) return;
  if (fillMethod != FillMethod::None && fillAmount <= 0) return;
  render::Quad2D q = MakeQuad(ctx.rect);
  q.color = c;
  out.Add(q);
}

REGISTER_COMPONENT(Image);

}  // namespace ui
