// Queries against the current world's physics: sphere overlaps and rays. Both see the
// transforms as they are now (objects moved by code since the last step included), and
// colliders and bodies made or removed since. A run of queries between which nothing
// moved and nothing came or went reads the scene once; a change to a collider's fields
// alone (its size, say) is then seen from the next step.
#pragma once

#include <limits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Rigidbody* rigidbody() const;
  GameObject* gameObject() const;
};

class Physics {
 public:
  // Every collider whose shape meets the sphere, each once, in creation order.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool includeTriggers = true);
  // Every collider whose bounds, as the broadphase keeps them (a little larger than the
  // shape), meet the axis-aligned box from `min` to `max`, each once, in creation order.
  // Coarse and cheap: a ray within the box can only hit one of these.
  static std::vector<Collider*> OverlapBounds(const Vec3& min, const Vec3& max, bool includeTriggers = true);
  // The nearest collider along the ray within maxDistance; false when there is none.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(), bool includeTriggers = true);
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  // Pushes every transform changed by code into the physics world now.
  static void SyncTransforms();
  // Contacts between the two colliders are neither resolved nor reported from the next
  // step on (a pair touching now ends with an exit). The choice lasts while both stay
  // enabled. Pairs are filtered per body: a body with several solid colliders passes
  // through the other only once every one of them ignores it.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
};

}  // namespace engine
