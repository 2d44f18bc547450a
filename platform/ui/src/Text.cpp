/*
 * Lays out a string for a box and scale, and turns the glyphs into textured quads. The layout is
 * cached with the inputs that made it, so drawing an unchanged text again costs a comparison.
 * Populate draws the outline copies first and the text last, which keeps the letters on top.
 */
#include "ui/Text.h"

#include <cmath>

#include "engine/Registry.h"
#include "ui/Font.h"

namespace ui {

const TextLayout& Text::LayoutFor(engine::Vec2 box, float pixelScale) {
  TextSettings s;
  // Font size 24 at scale 1.5 gives 36 pixels; tiny scales still give 1.
  s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  s.alignment = alignment;
  s.wrap = horizontalOverflow;
  s.lineSpacing = lineSpacing;
  // Whatever affects the layout must be part of this comparison, or a change to it would keep
  // showing the old layout.
  if (!laidOut_ || s != laidSettings_ || box != laidBox_ || text != laidText_) {
    layout_ = LayoutText(Font::Default(), text, s, box);
    laidText_ = text;
    laidSettings_ = s;
    laidBox_ = box;
    laidOut_ = true;
  }
  return layout_;
}

void Text::Populate(const DrawContext& ctx, render::DrawList2D& out) {
  const TextLayout& lay = LayoutFor(ctx.rect.size(), ctx.pixelScale);
  engine::Color c = DrawColor(ctx.alpha);
  if (c.a <= 0 || lay.glyphs.empty()) return;
  Font& font = Font::Default();
  const render::TexturePtr& atlas = font.atlas();
  // Whole-pixel glyph corners keep the rasterised coverage sharp.
  const float ox = std::round(ctx.rect.x), oy = std::round(ctx.rect.y);
  auto draw = [&](float dx, float dy, const engine::Color& color) {
    for (const PlacedGlyph& pg : lay.glyphs) {
      // Must come before the atlas coordinates are read below; a glyph that gets no place is
      // skipped.
      if (!font.EnsureInAtlas(pg.glyphId)) continue;
      const Font::Glyph& g = font.glyph(pg.glyphId);
      const float aw = float(atlas->width()), ah = float(atlas->height());
      render::Quad2D q;
      q.x = ox + std::round(pg.x + dx);
      q.y = oy + std::round(pg.y + dy);
      q.w = float(g.width);
      q.h = float(g.height);
      q.color = color;
      q.texture = atlas;
      q.u0 = float(g.atlasX) / aw;
      q.v0 = float(g.atlasY) / ah;
      q.u1 = float(g.atlasX + g.width) / aw;
      q.v1 = float(g.atlasY + g.height) / ah;
      out.Add(q);
    }
  };
  if (const float w = outlineWidth * ctx.pixelScale; w > 0) {
    // Eight shifted copies underneath make the outline.
    engine::Color oc = outlineColor;
    // The outline fades with the text: alpha 0.8 under a text at 0.5 gives 0.4.
    oc.a *= c.a;
    // 0.7 is close to 1/√2, so diagonal copies shift about as far as straight ones.
    constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& d : kDirs) draw(d[0] * w, d[1] * w, oc);
  }
  draw(0, 0, c);
}

REGISTER_COMPONENT(Text);

}  // namespace ui
