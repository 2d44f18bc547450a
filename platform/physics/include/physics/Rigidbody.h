// A rigid body: the object moves under physics (or, kinematic, only by code). Its pose is
// written back to the object's transform after every step, rotation with w >= 0; moving
// the object by code moves the body (a teleport) before the next step.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/FieldsFwd.h"
#include "engine/Math.h"

namespace engine {

namespace physics_detail {
class PhysicsScene;
struct BodyRecord;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // continuous: applied during the next step only (dv = F * step / mass)
  Acceleration,    // continuous, ignoring mass (dv = a * step)
  Impulse,         // changes the momentum at once (dv = J / mass)
  VelocityChange,  // changes the velocity at once, ignoring mass
};
inline constexpr std::array<EnumName<ForceMode>, 4> kForceModeNames{{
    {ForceMode::Force, "Force"},
    {ForceMode::Acceleration, "Acceleration"},
    {ForceMode::Impulse, "Impulse"},
    {ForceMode::VelocityChange, "VelocityChange"},
}};
constexpr std::span<const EnumName<ForceMode>> EnumNames(ForceMode) { return kForceModeNames; }

// Per-axis freezes, world axes, as bits: data may give the number, a name or a list of names.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Data: a number, a name ("FreezeRotation") or a list of names.
template <>
struct FieldIO<RigidbodyConstraints> {
  static bool Read(const Json& j, RigidbodyConstraints& v, ReadContext& c);
  static OrderedJson Write(const RigidbodyConstraints& v, WriteContext& c);
};

enum class CollisionDetectionMode { Discrete, Continuous };
inline constexpr std::array<EnumName<CollisionDetectionMode>, 2> kCollisionDetectionModeNames{{
    {CollisionDetectionMode::Discrete, "Discrete"},
    {CollisionDetectionMode::Continuous, "Continuous"},
}};
constexpr std::span<const EnumName<CollisionDetectionMode>> EnumNames(CollisionDetectionMode) {
  return kCollisionDetectionModeNames;
}

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody)
 public:
  ~Rigidbody() override;

  // Designer values; changes take effect at the next physics step.
  float mass = 1.0f;
  float drag = 0.0f;         // linear: v /= 1 + drag * step
  float angularDrag = 0.05f;  // angular, likewise
  bool useGravity = true;
  bool isKinematic = false;  // moved only by code: follows its transform
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float maxAngularVelocity = 7.0f;  // rad/s
  // Continuous: a swept test keeps fast bodies from passing through thin colliders.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  // Moments of inertia about the principal axes (kg m^2); zero: from the colliders' shapes
  // and the mass. A character may want more than its shapes give, to turn less on impact.
  Vec3 inertiaTensor{0, 0, 0};

  template <class V>
  void VisitFields(V& v) {
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("constraints", constraints);
    v("maxAngularVelocity", maxAngularVelocity);
    v("collisionDetectionMode", collisionDetectionMode);
    v("inertiaTensor", inertiaTensor);
  }

  // World-space velocities. Setting one wakes the body; frozen axes stay zero. A body whose
  // object is hidden is out of the world: it reads zero and ignores changes.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s
  void SetAngularVelocity(const Vec3& w);

  // World axes. Force and Acceleration act during the next step only; Impulse and
  // VelocityChange change the velocity at once. Ignored on kinematic bodies.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force plus the torque it makes about the centre of mass.
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

  // The centre of mass in world space (the object's position until the body is built).
  Vec3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  // How many times a sleeping body of its world woke (or a body came into it): while the
  // count stays the same, every body of that world that slept still sleeps. Zero while
  // it is not in a world.
  unsigned worldWakeCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::PhysicsScene;
  std::weak_ptr<physics_detail::PhysicsScene> scene_;
  physics_detail::BodyRecord* record_ = nullptr;
  physics_detail::BodyRecord* Live() const;
};

}  // namespace engine
