// Joints between two bodies (or a body and the world) for ragdolls and hinged parts.
// A joint sits on its body's object; `anchor` and `axis` are in that object's frame. The
// connected body keeps the relative pose it had when the joint was built.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "physics/Rigidbody.h"

namespace engine {

namespace physics_detail {
class PhysicsScene;
struct JointRecord;
}  // namespace physics_detail

struct JointLimits {
  float min = 0;  // degrees
  float max = 0;
  template <class V>
  void VisitFields(V& v) {
    v("min", min);
    v("max", max);
  }
};

class Joint : public Component {
 public:
  ~Joint() override;

  Ref<Rigidbody> connectedBody;  // none: the joint holds its body to the world
  Vec3 anchor{0, 0, 0};
  Vec3 axis{1, 0, 0};
  bool enableCollision = false;  // whether the two joined bodies collide with each other

  // Rebuilds the joint from the current poses at the next step (after moving parts by code).
  void Reconnect();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class V>
  void VisitJointFields(V& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("axis", axis);
    v("enableCollision", enableCollision);
  }

 private:
  friend class physics_detail::PhysicsScene;
  std::weak_ptr<physics_detail::PhysicsScene> scene_;
  physics_detail::JointRecord* record_ = nullptr;
};

// Holds the two bodies rigidly together.
class FixedJoint : public Joint {
  ENGINE_COMPONENT(FixedJoint)
 public:
  template <class V>
  void VisitFields(V& v) {
    VisitJointFields(v);
  }
};

// Turns about `axis` through `anchor`, optionally between two angles.
class HingeJoint : public Joint {
  ENGINE_COMPONENT(HingeJoint)
 public:
  bool useLimits = false;
  JointLimits limits;
  template <class V>
  void VisitFields(V& v) {
    VisitJointFields(v);
    v("useLimits", useLimits);
    v("limits", limits);
  }
};

// A ball joint for limbs: twists about `axis` within `twistLimit` and swings within a
// cone, `swing1Limit` about `swingAxis` and `swing2Limit` about the axis normal to both.
class CharacterJoint : public Joint {
  ENGINE_COMPONENT(CharacterJoint)
 public:
  Vec3 swingAxis{0, 1, 0};
  JointLimits twistLimit{-20, 70};
  float swing1Limit = 40;  // degrees
  float swing2Limit = 40;
  template <class V>
  void VisitFields(V& v) {
    VisitJointFields(v);
    v("swingAxis", swingAxis);
    v("twistLimit", twistLimit);
    v("swing1Limit", swing1Limit);
    v("swing2Limit", swing2Limit);
  }
};

}  // namespace engine
