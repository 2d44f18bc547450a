/*
 * Connects the Rigidbody component to its BodyRecord in the physics scene, and reads and writes
 * its constraints as JSON. Enabling registers the component, which gives it a record; disabling or
 * destroying it takes the record away. Between the two, velocity calls act on the Bullet body at
 * once, while continuous forces gather in the record until the scene steps. Without a record,
 * setters do nothing and getters return a fallback.
 */
#include "physics/Rigidbody.h"

#include "Convert.h"
#include "PhysicsScene.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

constexpr std::array<EnumName<RigidbodyConstraints>, 10> kConstraintNames{{
    {RigidbodyConstraints::None, "None"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
}};

// Leaves out untouched on failure, so the caller must check the result before using it.
bool ConstraintByName(const Json& j, RigidbodyConstraints& out, ReadContext& c) {
  if (!j.is_string()) return c.Error("expected a constraint name"), false;
  const std::string name = j.get<std::string>();
  for (const auto& n : kConstraintNames)
    if (n.name == name) return out = n.value, true;
  c.Error("unknown constraint '" + name + "'");
  return false;
}

}  // namespace

// Accepts a number, a name or a list of names, and assigns v only once the whole value has proved
// valid.
bool FieldIO<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& v, ReadContext& c) {
  const int all = static_cast<int>(RigidbodyConstraints::FreezeAll);
  if (j.is_number_integer()) {
    long long x = j.get<long long>();
    // Rejects negatives and bits outside FreezeAll; testing in 64 bits catches large values before
    // the cast could cut them down.
    if (x < 0 || (x & ~static_cast<long long>(all)) != 0) return c.Error("bad constraints value"), false;
    v = static_cast<RigidbodyConstraints>(x);
    return true;
  }
  if (j.is_string()) return ConstraintByName(j, v, c);
  if (j.is_array()) {
    RigidbodyConstraints sum = RigidbodyConstraints::None;
    for (const Json& e : j) {
      RigidbodyConstraints one;
      if (!ConstraintByName(e, one, c)) return false;
      // Names combine as flags: ["FreezePositionX", "FreezeRotationY"] sets both, a repeated name
      // changes nothing, and an empty list gives None.
      sum = sum | one;
    }
    v = sum;
    return true;
  }
  c.Error("expected constraints as a number, a name or a list of names");
  return false;
}

// A combination without a name of its own is written as its number, which Read accepts back.
OrderedJson FieldIO<RigidbodyConstraints>::Write(const RigidbodyConstraints& v, WriteContext&) {
  for (const auto& n : kConstraintNames)
    if (n.value == v) return std::string(n.name);
  return static_cast<int>(v);
}

Rigidbody::~Rigidbody() {
  // After an earlier OnDisable this does nothing, since Remove has reset scene_; the lock also
  // fails when the scene went first.
  if (auto s = scene_.lock()) s->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().scene().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

// Null whenever the component is not registered, so callers must test it before touching the body.
BodyRecord* Rigidbody::Live() const { return record_; }

Vec3 Rigidbody::velocity() const {
  BodyRecord* b = Live();
  return b ? ToVec3(b->body->getLinearVelocity()) : Vec3(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  BodyRecord* b = Live();
  if (!b || isKinematic) return;
  // The linear factor scales each axis, so with a factor of (1, 0, 1) a velocity of (3, 5, 0)
  // becomes (3, 0, 0).
  b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
  b->scene->Activate(*b);
}

Vec3 Rigidbody::angularVelocity() const {
  BodyRecord* b = Live();
  return b ? ToVec3(b->body->getAngularVelocity()) : Vec3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  BodyRecord* b = Live();
  if (!b || isKinematic) return;
  b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
  b->scene->Activate(*b);
}

// Force and Acceleration add up over calls until the step, whereas Impulse and VelocityChange go
// to the scene as a velocity change right away. A zero force returns early and so does not wake
// the body.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  BodyRecord* b = Live();
  if (!b || isKinematic || force == Vec3(0, 0, 0)) return;
  // A live record's scene is alive (it clears the records before it goes): no lock, which
  // costs two atomic updates on a push made thousands of times a frame.
  physics_detail::PhysicsScene* s = b->scene;
  const btVector3 f = ToBt(force);
  switch (mode) {
    // Continuous pushes wake a sleeping body at the step, if they are felt at all.
    case ForceMode::Force:
      b->force += f;
      b->pushed = true;
      s->NoteForce();
      break;
    case ForceMode::Acceleration:
      b->accel += f;
      b->pushed = true;
      s->NoteForce();
      break;
    case ForceMode::Impulse:
      // The designer's mass, which holds even before the body was first stepped.
      s->ApplyVelocityChange(*b, f / std::max(mass, 1e-6f), btVector3(0, 0, 0));
      break;
    case ForceMode::VelocityChange:
      s->ApplyVelocityChange(*b, f, btVector3(0, 0, 0));
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  BodyRecord* b = Live();
  if (!b || isKinematic || torque == Vec3(0, 0, 0)) return;
  physics_detail::PhysicsScene* s = b->scene;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->torque += t;
      b->pushed = true;
      s->NoteForce();
      break;
    case ForceMode::Acceleration:
      b->angularAccel += t;
      b->pushed = true;
      s->NoteForce();
      break;
    case ForceMode::Impulse:
      // The world-space inverse inertia turns the angular impulse into a change of spin, so the
      // same twist has less effect about an axis with more inertia.
      s->ApplyVelocityChange(*b, btVector3(0, 0, 0), b->body->getInvInertiaTensorWorld() * t);
      break;
    case ForceMode::VelocityChange:
      s->ApplyVelocityChange(*b, btVector3(0, 0, 0), t);
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm runs from the centre of mass: a force of (0, 10, 0) applied 1 unit along x gives
  // a torque of (0, 0, 10). A force whose line passes through the centre gives none. In the
  // Acceleration and VelocityChange modes the product is used as an angular change directly,
  // without inertia.
  AddTorque(glm::cross(position - worldCenterOfMass(), force), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  BodyRecord* b = Live();
  // Until the body is in the world, the object's own position stands in for the centre of mass.
  if (!b || !b->inWorld) return gameObject().position();
  return ToVec3(b->body->getCenterOfMassPosition());
}

bool Rigidbody::IsSleeping() const {
  BodyRecord* b = Live();
  return b && b->inWorld && !b->kinematic && !b->body->isActive();
}

void Rigidbody::Sleep() {
  BodyRecord* b = Live();
  if (!b || isKinematic) return;
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because Bullet's plain setActivationState won't replace a state that disables
  // deactivation or simulation.
  b->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  BodyRecord* b = Live();
  if (!b || isKinematic) return;
  b->scene->Activate(*b);
}

// Counts for the whole scene, not this body: putting another body into the world raises it too.
unsigned Rigidbody::worldWakeCount() const {
  BodyRecord* b = Live();
  return b ? b->scene->wakes() : 0;
}

REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
