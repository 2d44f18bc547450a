// Joints as Bullet constraints. A joint is built once both its bodies are in the world,
// from the poses they have then, and rebuilt only when a body changes (another body,
// another centre of mass) or on request.
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>

#include "Convert.h"
#include "PhysicsScene.h"
#include "engine/GameObject.h"

namespace engine::physics_detail {

namespace {

constexpr btScalar kDeg = SIMD_PI / btScalar(180);

btVector3 Perpendicular(const btVector3& x, const btVector3& hint) {
  btVector3 y = hint - x * hint.dot(x);
  if (y.length2() < btScalar(1e-8)) {
    btVector3 other = btFabs(x.x()) < btScalar(0.9) ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    y = other - x * other.dot(x);
  }
  return y.normalized();
}

btMatrix3x3 Columns(const btVector3& c0, const btVector3& c1, const btVector3& c2) {
  return btMatrix3x3(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
}

}  // namespace

void PhysicsScene::DropJointsOf(BodyRecord& b) {
  for (auto& j : joints_) {
    if (j->a != &b && j->b != &b) continue;
    if (j->b == &b) j->orphaned = true;
    if (j->constraint) world_->removeConstraint(j->constraint.get());
    Stir();
    j->constraint.reset();
    j->a = j->b = nullptr;
    j->dirty = true;
  }
}

void PhysicsScene::SyncJoint(JointRecord& j) {
  Joint& comp = *j.comp;
  Rigidbody* connected = comp.connectedBody.get();
  BodyRecord* b = connected ? connected->record_ : nullptr;
  if (j.constraint) {
    bool stale = j.dirty || b != j.b || j.a->generation != j.genA || (b && b->generation != j.genB);
    if (!stale) return;
    world_->removeConstraint(j.constraint.get());
    Stir();
    j.constraint.reset();
  }
  j.dirty = false;
  if (j.orphaned) {
    if (!b) return;
    j.orphaned = false;
  }
  BodyRecord* a = FindOwner(comp.gameObject());
  if (!a || !a->inWorld || a == b) return;
  if (connected && (!b || !b->inWorld)) return;
  BuildJoint(j, a, b);
}

void PhysicsScene::BuildJoint(JointRecord& j, BodyRecord* a, BodyRecord* b) {
  Joint& comp = *j.comp;
  const GameObject& o = comp.gameObject();
  btVector3 x = ToBt(comp.axis);
  x = x.length2() > btScalar(1e-12) ? x.normalized() : btVector3(1, 0, 0);
  btVector3 hint(0, 1, 0);
  if (auto* cj = dynamic_cast<CharacterJoint*>(&comp)) hint = ToBt(cj->swingAxis);
  btVector3 y = Perpendicular(x, hint);
  btVector3 z = x.cross(y);

  btTransform local;
  local.setOrigin(ToBt(comp.anchor * o.lossyScale()));
  // Bullet's hinge turns about the frame's z axis; the others twist about x.
  if (dynamic_cast<HingeJoint*>(&comp))
    local.setBasis(Columns(y, z, x));
  else
    local.setBasis(Columns(x, y, z));
  btTransform world = PoseOf(o) * local;
  btTransform frameA = a->body->getWorldTransform().inverse() * world;
  btTransform frameB = b ? b->body->getWorldTransform().inverse() * world : world;
  btRigidBody& rbA = *a->body;
  btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();

  std::unique_ptr<btTypedConstraint> c;
  if (auto* h = dynamic_cast<HingeJoint*>(&comp)) {
    auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB, false);
    if (h->useLimits)
      hinge->setLimit(std::min(h->limits.min, h->limits.max) * kDeg, std::max(h->limits.min, h->limits.max) * kDeg);
    c = std::move(hinge);
  } else if (auto* cj = dynamic_cast<CharacterJoint*>(&comp)) {
    // Bullet's twist range is symmetric: turn frame A to the middle of ours.
    btScalar lo = std::min(cj->twistLimit.min, cj->twistLimit.max) * kDeg;
    btScalar hi = std::max(cj->twistLimit.min, cj->twistLimit.max) * kDeg;
    frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), (lo + hi) * btScalar(0.5))));
    auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
    // Bullet's first swing span is about the frame's z axis, the second about y.
    cone->setLimit(std::max(cj->swing2Limit, 0.0f) * kDeg, std::max(cj->swing1Limit, 0.0f) * kDeg, (hi - lo) * btScalar(0.5));
    c = std::move(cone);
  } else {
    c = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
  }
  world_->addConstraint(c.get(), !comp.enableCollision);
  Stir();
  j.constraint = std::move(c);
  j.a = a;
  j.b = b;
  j.genA = a->generation;
  j.genB = b ? b->generation : 0;
}

}  // namespace engine::physics_detail
