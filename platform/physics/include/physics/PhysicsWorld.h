// The physics system of a world: one Bullet discrete dynamics world, stepped once per
// fixed step (0.02 s) after the components' FixedUpdate. Created on first use by a body
// or a collider. Each step: push transforms changed by code, apply forces and springs,
// step, write poses back, then report contacts that began or ended.
//
// Contacts of hidden or destroyed objects end quietly: no exit report is sent for a pair
// whose collider left the world; a later touch is a new enter.
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

namespace physics_detail {
class PhysicsScene;
}

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current world's physics, created on first use.
  static PhysicsWorld& Get();

  void FixedStep(float dt) override;
  // A scene load that leaves nothing physical behind starts a fresh Bullet world, so that a
  // scene plays the same whatever scenes ran before it (the broadphase's tree and pair
  // order otherwise carry over and change the last bits of a contact's result).
  void OnSceneUnloaded() override;
  // Pushes pending changes (new bodies, moved objects) into the simulation.
  void SyncTransforms();

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  struct Stats {
    int bodies = 0;       // in the world
    int awakeBodies = 0;  // of those, simulated this step
    int colliders = 0;
    int touchingPairs = 0;
    int steps = 0;
    int simulatedSteps = 0;  // of those, the ones that ran (a world at rest skips them)
  };
  Stats stats() const;

  physics_detail::PhysicsScene& scene() { return *scene_; }
  const std::shared_ptr<physics_detail::PhysicsScene>& sharedScene() const { return scene_; }

 private:
  std::shared_ptr<physics_detail::PhysicsScene> scene_;
};

}  // namespace engine
