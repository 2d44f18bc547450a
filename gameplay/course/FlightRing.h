// A thin ring around the soldier while he is in the air, facing the side camera. It turns
// green while his lean is inside the landing window, so the player sees when to stop
// spinning. It follows his position, not his turn: the ring itself never spins.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"

class FlightRing : public engine::Component {
  ENGINE_COMPONENT(FlightRing)
 public:
  float Radius = 1.1f;
  float Width = 0.07f;
  // Where the ring's middle sits on the character: this high above his feet, along his body.
  float Height = 0.9f;
  engine::Color OutsideColor{1, 1, 1, 1};
  engine::Color InsideColor{0.2f, 0.9f, 0.3f, 1};

  // A flat ring in the y-z plane, seen from both sides: `segments` quads per side.
  static render::MeshPtr MakeRing(float radius, float width, int segments = 48);

  void Awake() override;
  // Around `character`, green when `inWindow`.
  void Show(const engine::GameObject& character, bool inWindow);
  void Hide();
  bool shown() const;
  bool green() const { return green_; }

  template <class V>
  void VisitFields(V& v) {
    v("Radius", Radius);
    v("Width", Width);
    v("Height", Height);
    v("OutsideColor", OutsideColor);
    v("InsideColor", InsideColor);
  }

 private:
  engine::Ref<engine::GameObject> ring_;
  engine::Ref<render::MeshRenderer> renderer_;
  bool green_ = false;
};
