// A picture or a plain coloured rectangle, optionally filled only in part.
//
// The picture is `texture` when set, else the resource at `sprite` (a path under
// Resources, loaded through the interface system's picture loader on first draw),
// else none: a rectangle of `color`. With a fill method, `fillAmount` (0..1) of it is
// drawn: Horizontal from the left edge, Radial360 clockwise from the top. `rotation`
// turns the drawn picture (not its rectangle or its touch area) about the rectangle's
// centre, degrees clockwise: spinners and dials.
//
// A Sliced image keeps the `border` of its picture (left, top, right, bottom, in picture
// pixels) at a fixed size, `borderScale` canvas units per picture pixel, and stretches only
// the edges and the middle: rounded panels and buttons of any size keep round corners. A
// rectangle smaller than its two borders shrinks them alike. With the Horizontal fill the
// whole sliced shape is drawn at the filled width, so a bar keeps its rounded ends.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/Enum.h"
#include "render/Image.h"
#include "ui/Graphic.h"

namespace ui {

enum class FillMethod { None = 0, Horizontal = 1, Radial360 = 2 };
inline constexpr std::array<engine::EnumName<FillMethod>, 3> kFillMethodNames{{
    {FillMethod::None, "None"},
    {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Radial360, "Radial360"},
}};
constexpr std::span<const engine::EnumName<FillMethod>> EnumNames(FillMethod) { return kFillMethodNames; }

enum class ImageType { Simple = 0, Sliced = 1 };
inline constexpr std::array<engine::EnumName<ImageType>, 2> kImageTypeNames{{
    {ImageType::Simple, "Simple"},
    {ImageType::Sliced, "Sliced"},
}};
constexpr std::span<const engine::EnumName<ImageType>> EnumNames(ImageType) { return kImageTypeNames; }

class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  std::string sprite;          // resource path of the picture
  render::TexturePtr texture;  // a picture made by code (decoded download, video frame)
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  bool preserveAspect = false;  // fit the whole picture inside the rectangle
  float rotation = 0;           // degrees, clockwise
  ImageType imageType = ImageType::Simple;
  engine::Vec4 border{0, 0, 0, 0};  // Sliced: left, top, right, bottom, picture pixels
  float borderScale = 1;            // Sliced: canvas units per border pixel

  // The picture drawn (loads `sprite` on first use; null: plain colour).
  render::TexturePtr currentTexture();

  // The quad this image draws in `rect`, before opacity and tint.
  render::Quad2D MakeQuad(const Rect& rect);

  // Adds the nine pieces of the sliced picture in `rect` (`pixelScale` window pixels per
  // canvas unit) drawn in `color`; pieces of no size are left out. Needs a picture.
  void AddSlices(const Rect& rect, float pixelScale, engine::Color color, render::DrawList2D& out);

  void Populate(const DrawContext& ctx, render::DrawList2D& out) override;

  template <class V>
  void VisitFields(V& v) {
    VisitGraphicFields(v);
    v("sprite", sprite);
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("preserveAspect", preserveAspect);
    v("rotation", rotation);
    v("imageType", imageType);
    v("border", border);
    v("borderScale", borderScale);
  }

 private:
  std::string loadedSprite_;
  render::TexturePtr spriteTexture_;
  bool spriteTried_ = false;
  bool borderWarned_ = false;
};

}  // namespace ui
