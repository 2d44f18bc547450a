// What a solid contact report carries: the other collider, its object and body, and
// where and how hard the two met. Valid for the duration of the callback.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0, 0, 0};
  // Points away from the other collider, towards the receiving one.
  Vec3 normal{0, 1, 0};
  // Negative while the shapes overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collision(Collider* other, Rigidbody* otherBody, Vec3 relativeVelocity, std::vector<ContactPoint> contacts)
      : other_(other), otherBody_(otherBody), relativeVelocity_(relativeVelocity), contacts_(std::move(contacts)) {}

  // The other collider, and its own object (not its body's): the one whose tag rules test.
  Collider* collider() const { return other_; }
  GameObject* gameObject() const;
  // The body the other collider belongs to; nullptr for a static collider.
  Rigidbody* rigidbody() const { return otherBody_; }
  // Velocity of the other side relative to this one at the first contact, just before the step.
  Vec3 relativeVelocity() const { return relativeVelocity_; }
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // The i-th contact; a default point when there is none (exit reports carry none).
  ContactPoint GetContact(int i) const {
    return i >= 0 && i < contactCount() ? contacts_[static_cast<size_t>(i)] : ContactPoint{};
  }

 private:
  Collider* other_;
  Rigidbody* otherBody_;
  Vec3 relativeVelocity_;
  std::vector<ContactPoint> contacts_;
};

}  // namespace engine
