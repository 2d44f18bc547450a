/*
 * Forwards the engine's physics calls to one PhysicsScene. PhysicsWorld is a World system that
 * owns the scene and passes steps, syncs and gravity on to it, while the static Physics functions
 * look that system up on each call and query its scene. Gravity lives in the scene, so it has to
 * be carried over when the scene is replaced.
 */
#include "physics/PhysicsWorld.h"

#include "PhysicsScene.h"
#include "physics/Physics.h"

namespace engine {

// Shared ownership is required: components keep weak pointers to the scene, taken with
// weak_from_this when they register.
PhysicsWorld::PhysicsWorld() : scene_(std::make_shared<physics_detail::PhysicsScene>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return World::Get().GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::FixedStep(float dt) { scene_->Step(dt); }
void PhysicsWorld::OnSceneUnloaded() {
  // A scene still in use stays, because replacing it would take the records of registered
  // components with it.
  if (!scene_->empty()) return;
  const Vec3 g = scene_->gravity();
  scene_ = std::make_shared<physics_detail::PhysicsScene>();
  scene_->SetGravity(g);
}
void PhysicsWorld::SyncTransforms() { scene_->Sync(); }
Vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::SetGravity(const Vec3& g) { scene_->SetGravity(g); }
PhysicsWorld::Stats PhysicsWorld::stats() const { return scene_->stats(); }

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  return PhysicsWorld::Get().scene().OverlapSphere(center, radius, includeTriggers);
}

std::vector<Collider*> Physics::OverlapBounds(const Vec3& min, const Vec3& max, bool includeTriggers) {
  return PhysicsWorld::Get().scene().OverlapBounds(min, max, includeTriggers);
}

// The scene takes the hit as its last argument, unlike this function.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      bool includeTriggers) {
  return PhysicsWorld::Get().scene().Raycast(origin, direction, maxDistance, includeTriggers, hit);
}

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vec3& g) { PhysicsWorld::Get().SetGravity(g); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace engine
