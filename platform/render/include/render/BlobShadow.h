// A soft round shadow under its object: dropped straight down onto whatever surfaces lie
// between the object and `floor` (a world height), darkest in the middle and fading out
// at `radius`. Who knows what lies below (a ray, the course) sets `floor` each frame; a
// floor far below the object, or a strength of 0, shows nothing. The first kMaxBlobs
// active ones are drawn.
#pragma once

#include "engine/Component.h"
#include "render/Renderer.h"

namespace render {

class BlobShadow : public engine::Component {
  ENGINE_COMPONENT(BlobShadow)
 public:
  float radius = 0.5f;
  float strength = 0.5f;  // 0..1, how much light is taken at the centre
  float floor = 0.0f;
  // How far below `floor` the shadow still reaches (a sagging trampoline, a slope).
  float depth = 0.3f;

  template <class V>
  void VisitFields(V& v) {
    v("radius", radius);
    v("strength", strength);
    v("floor", floor);
    v("depth", depth);
  }

  // What the renderer is given for it this frame.
  BlobDraw Draw() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace render
