// A short burst of dust: a few small flecks thrown out and up from a point, slowing,
// falling and shrinking away in about half a second of game time (so a slow motion slows
// them too), then gone with their object. The flecks' directions come from a seed, so a
// run of the game gives the same burst every time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class DustBurst : public engine::Component {
  ENGINE_COMPONENT(DustBurst)
 public:
  int Count = 10;
  float Speed = 2.2f;
  float Size = 0.12f;
  float Lifetime = 0.5f;
  engine::Color Color{0.85f, 0.78f, 0.64f, 1};
  uint32_t Seed = 1;

  // A burst at `at` on an object of its own (the flecks fly mostly sideways and up).
  static DustBurst* Spawn(const engine::Vec3& at, engine::Color color, int count, uint32_t seed);

  void Start() override;
  void Update() override;

  float age() const { return age_; }
  int flecks() const { return static_cast<int>(flecks_.size()); }

  template <class V>
  void VisitFields(V& v) {
    v("Count", Count);
    v("Speed", Speed);
    v("Size", Size);
    v("Lifetime", Lifetime);
    v("Color", Color);
  }

 private:
  struct Fleck {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 velocity;
  };
  std::vector<Fleck> flecks_;
  float age_ = 0;
};
