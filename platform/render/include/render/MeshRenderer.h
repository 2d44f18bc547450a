// Draws its object's MeshFilter mesh with a colour and an optional picture, lit by the
// scene's directional light. Only active and enabled renderers are drawn. A mesh casts
// the sun's shadow and receives shadows unless told otherwise (clouds, far scenery and
// things that shine should not). A renderer marked `shadowOnly` is not seen, only its
// shadow: a still stand-in for the shadow of something that keeps moving.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "render/Image.h"

namespace render {

class MeshRenderer : public engine::Component {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  engine::Color color = engine::Color::White();
  // Resource path of a picture ("Textures/Crate"); empty: colour only.
  std::string texture;
  bool castShadows = true;
  bool receiveShadows = true;
  bool shadowOnly = false;
  // Drawn in its own colour, untouched by light, shadow and haze: a sign for the player
  // (a ring, a marker) that must read the same by day and by night.
  bool unlit = false;

  // The picture drawn: one set by code, else the one at `texture` (loaded on first use).
  TexturePtr currentTexture();
  void SetTexture(TexturePtr t) { override_ = std::move(t); }

  template <class V>
  void VisitFields(V& v) {
    v("color", color);
    v("texture", texture);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
    v("shadowOnly", shadowOnly);
    v("unlit", unlit);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  TexturePtr override_;
  TexturePtr loaded_;
  std::string loadedPath_;
};

}  // namespace render
