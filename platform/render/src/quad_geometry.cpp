#include "quad_geometry.h"

#include <algorithm>
#include <cmath>

namespace render {

bool QuadCorners(const Quad2D& q, QuadVertex out[4]) {
  if (q.w <= 0 || q.h <= 0 || q.color.a <= 0) return false;
  // The visible part as a range of the quad's own 0..1 coordinates.
  float l0 = 0, l1 = 1, t0 = 0, t1 = 1;
  float fillMode = 0, fillAmount = 1;
  if (q.fill == Quad2D::Fill::Horizontal) {
    l1 = std::clamp(q.fillAmount, 0.0f, 1.0f);
  } else if (q.fill == Quad2D::Fill::Radial360 && q.fillAmount < 1) {
    if (q.fillAmount <= 0) return false;
    fillMode = 1;
    fillAmount = q.fillAmount;
  }
  if (q.clipW > 0) {
    l0 = std::max(l0, (q.clipX - q.x) / q.w);
    l1 = std::min(l1, (q.clipX + q.clipW - q.x) / q.w);
    t0 = std::max(t0, (q.clipY - q.y) / q.h);
    t1 = std::min(t1, (q.clipY + q.clipH - q.y) / q.h);
  }
  if (l1 <= l0 || t1 <= t0) return false;
  const float ls[4] = {l0, l1, l1, l0}, ts[4] = {t0, t0, t1, t1};
  for (int i = 0; i < 4; ++i) {
    QuadVertex& v = out[i];
    v.lx = q.part0x + (q.part1x - q.part0x) * ls[i];
    v.ly = q.part0y + (q.part1y - q.part0y) * ts[i];
    v.x = q.x + q.w * ls[i];
    v.y = q.y + q.h * ts[i];
    v.u = q.u0 + (q.u1 - q.u0) * ls[i];
    v.v = q.v0 + (q.v1 - q.v0) * ts[i];
    v.r = q.color.r;
    v.g = q.color.g;
    v.b = q.color.b;
    v.a = q.color.a;
    v.fillMode = fillMode;
    v.fillAmount = fillAmount;
  }
  if (q.angle != 0) {
    // y runs down, so a positive angle turns clockwise as seen. The centre is the whole
    // shape's, found back from this piece's place in it.
    const float spanX = q.part1x - q.part0x, spanY = q.part1y - q.part0y;
    const float shapeW = spanX > 0 ? q.w / spanX : q.w, shapeH = spanY > 0 ? q.h / spanY : q.h;
    const float cx = q.x + shapeW * (0.5f - q.part0x), cy = q.y + shapeH * (0.5f - q.part0y);
    const float c = std::cos(q.angle), s = std::sin(q.angle);
    for (int i = 0; i < 4; ++i) {
      const float dx = out[i].x - cx, dy = out[i].y - cy;
      out[i].x = cx + dx * c - dy * s;
      out[i].y = cy + dx * s + dy * c;
    }
  }
  return true;
}

}  // namespace render
