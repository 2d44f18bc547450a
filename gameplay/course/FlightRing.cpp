#include "gameplay/course/FlightRing.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

render::MeshPtr FlightRing::MakeRing(float radius, float width, int segments) {
  std::vector<engine::Vec3> v;
  std::vector<int> t;
  const float inner = radius - width / 2, outer = radius + width / 2;
  // Each side has vertices of its own, so its normals face its way.
  for (int side = 0; side < 2; ++side) {
    const int base = static_cast<int>(v.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
      const float c = std::cos(a), s = std::sin(a);
      v.push_back({0, inner * s, inner * c});
      v.push_back({0, outer * s, outer * c});
    }
    for (int i = 0; i < segments; ++i) {
      const int a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
      if (side == 0)
        t.insert(t.end(), {a, b, c, c, b, d});
      else
        t.insert(t.end(), {a, c, b, c, d, b});
    }
  }
  auto mesh = std::make_shared<render::Mesh>("FlightRing");
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  return mesh;
}

void FlightRing::Awake() {
  engine::GameObject* ring = engine::CreateObject("Ring", &gameObject());
  ring->AddComponent<render::MeshFilter>()->SetMesh(MakeRing(Radius, Width));
  renderer_ = ring->AddComponent<render::MeshRenderer>();
  renderer_->color = OutsideColor;
  // A sign for the player, not a thing in the world: no sun shadow (it moves every frame
  // of a flight and would have the shadow map drawn again each time).
  renderer_->castShadows = false;
  renderer_->receiveShadows = false;
  renderer_->unlit = true;  // as green at night as by day
  ring->SetActive(false);
  ring_ = ring;
}

void FlightRing::Show(const engine::GameObject& character, bool inWindow) {
  if (!ring_ || !renderer_) return;
  green_ = inWindow;
  renderer_->color = inWindow ? InsideColor : OutsideColor;
  // Around his middle, wherever his turn has carried it.
  ring_->SetPositionAndRotation(character.TransformPoint({0, Height, 0}), engine::kIdentityQuat);
  if (!ring_->activeSelf()) ring_->SetActive(true);
}

void FlightRing::Hide() {
  if (ring_ && ring_->activeSelf()) ring_->SetActive(false);
}

bool FlightRing::shown() const { return ring_ && ring_->activeInHierarchy(); }
