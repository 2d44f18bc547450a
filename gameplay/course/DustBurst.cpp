#include "gameplay/course/DustBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"

namespace {

// A small linear congruential generator: the same seed, the same burst.
float Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

DustBurst* DustBurst::Spawn(const engine::Vec3& at, engine::Color color, int count, uint32_t seed) {
  engine::GameObject* o = engine::CreateObject("Dust");
  o->SetPosition(at);
  auto* burst = o->AddComponent<DustBurst>();
  burst->Color = color;
  burst->Count = count;
  burst->Seed = seed;
  return burst;
}

void DustBurst::Start() {
  uint32_t state = Seed;
  const render::MeshPtr box = render::PrimitiveMesh("box");
  for (int i = 0; i < Count; ++i) {
    // Mostly along the course (z) both ways, a little across and up.
    const float a = 2 * std::numbers::pi_v<float> * Next(state);
    const float up = 0.4f + 0.8f * Next(state);
    const float speed = Speed * (0.6f + 0.8f * Next(state));
    const engine::Vec3 velocity = speed * engine::Vec3(0.5f * std::sin(a), up, std::cos(a));
    engine::GameObject* fleck = engine::CreateObject("Fleck", &gameObject());
    fleck->SetLocalPosition({0, 0.05f, 0});
    fleck->SetLocalScale(engine::Vec3(Size));
    fleck->AddComponent<render::MeshFilter>()->sharedMesh = box;
    auto* renderer = fleck->AddComponent<render::MeshRenderer>();
    renderer->color = Color;
    // Specks in flight: their shadows would not show, but would redraw the shadow map.
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    flecks_.push_back({fleck, velocity});
  }
}

void DustBurst::Update() {
  const float dt = engine::Time::deltaTime();
  age_ += dt;
  if (age_ >= Lifetime) {
    engine::Destroy(&gameObject());
    return;
  }
  const float left = 1 - age_ / Lifetime;
  for (Fleck& f : flecks_) {
    engine::GameObject* o = f.object.get();
    if (!o) continue;
    // Air slows the flecks fast; a light pull down.
    f.velocity *= std::exp(-4.0f * dt);
    f.velocity.y -= 3.0f * dt;
    o->SetLocalPosition(o->localPosition() + f.velocity * dt);
    o->SetLocalScale(engine::Vec3(Size * std::max(left, 0.05f)));
  }
}
