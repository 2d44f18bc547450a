// Spring joints as forces. Each step, before Bullet's, every spring changes its body's
// velocity by one step of
//   m dv/dt = -k x - c v + m g,   dx/dt = v
// with the damping (and, for springs too stiff for their body, the spring too) taken
// implicitly, so that stiff springs on light bodies cannot blow up the way an explicit
// force would. Gravity is part of the solve because Bullet adds it during the step; what
// the spring adds is the difference.
#include <algorithm>

#include "Convert.h"
#include "PhysicsScene.h"
#include "engine/GameObject.h"

namespace engine::physics_detail {

namespace {

struct End {
  BodyRecord* body = nullptr;  // nullptr: a fixed point
  btVector3 point{0, 0, 0};
  btVector3 velocity{0, 0, 0};
  btScalar invMass = 0;
  btVector3 gravity{0, 0, 0};
};

End BodyEnd(BodyRecord& b, const Vec3& localAnchor) {
  End e;
  e.body = &b;
  btRigidBody& body = *b.body;
  if (localAnchor == Vec3(0, 0, 0) && b.principalIsIdentity) {
    e.point = body.getWorldTransform().getOrigin();
  } else {
    const btTransform objPose = body.getWorldTransform() * b.principalInv;
    Vec3 s = b.comp->gameObject().lossyScale();
    e.point = objPose * ToBt(localAnchor * s);
  }
  e.velocity = body.getVelocityInLocalPoint(e.point - body.getCenterOfMassPosition());
  if (!b.kinematic) {
    e.invMass = body.getInvMass();
    e.gravity = body.getGravity();
  }
  return e;
}

}  // namespace

namespace {

// The impulse on the body end (the other end gets its opposite) that moves the ends'
// relative velocity to the spring's next one.
btVector3 SpringImpulse(const SpringJoint& joint, const End& ea, const End& eb, float dt) {
  const btScalar w = ea.invMass + eb.invMass;
  const btScalar k = std::max(joint.spring, 0.0f);
  const btScalar c = std::max(joint.damper, 0.0f);
  if (w <= 0 || (k <= 0 && c <= 0)) return btVector3(0, 0, 0);
  const btVector3 x = ea.point - eb.point;
  const btVector3 vFree = ea.velocity - eb.velocity + (ea.gravity - eb.gravity) * dt;
  // Symplectic Euler for the spring keeps its energy (a trampoline stays lively). Past
  // omega dt = 1.4, where that heads for instability, the extra term in the divisor
  // holds the step's effective stiffness there: stable at any stiffness, at the price
  // of some energy each step. Damping is always implicit.
  const btScalar kdt2 = dt * dt * k * w;
  const btScalar denom = 1 + dt * c * w + std::max(btScalar(0), kdt2 - 2);
  if (joint.maxDistance <= 0 && joint.minDistance <= 0) {
    // A zero-length spring pulls along every axis.
    const btVector3 vNext = (vFree - x * (dt * k * w)) / denom;
    return (vNext - vFree) / w;
  }
  const btScalar len = x.length();
  const btScalar lo = std::max(0.0f, std::min(joint.minDistance, joint.maxDistance));
  const btScalar hi = std::max(joint.minDistance, joint.maxDistance);
  const btScalar stretch = len - std::clamp(len, lo, hi);
  if (stretch == 0 || len <= 0) return btVector3(0, 0, 0);
  const btVector3 n = x / len;
  const btScalar vn = vFree.dot(n);
  const btScalar vNext = (vn - dt * k * w * stretch) / denom;
  return n * ((vNext - vn) / w);
}

void PushEnd(BodyRecord* b, const btVector3& impulse, const btVector3& point) {
  if (!b || b->kinematic) return;
  btRigidBody& body = *b->body;
  // Waking only what sleeps: activating resets Bullet's rest timer.
  if (!body.isActive()) b->scene->Activate(*b);
  body.applyImpulse(impulse, point - body.getCenterOfMassPosition());
}

}  // namespace

bool PhysicsScene::SpringBodies(SpringRecord& rec, BodyRecord*& a, BodyRecord*& b) {
  SpringJoint& joint = *rec.comp;
  if (!rec.resolved) {
    SetSpringBody(rec, FindOwner(joint.gameObject()));
    rec.resolved = true;
  }
  a = rec.body;
  b = nullptr;
  if (!a || !a->inWorld) return false;
  if (Rigidbody* cb = joint.connectedBody.get()) {
    b = cb->record_;
    if (!b || !b->inWorld || b == a) return false;
  }
  return true;
}

bool PhysicsScene::SpringNeedsStep(SpringRecord& rec, const BodyRecord& a, const BodyRecord* b) {
  const SpringJoint& joint = *rec.comp;
  // A change to the spring wakes a body that had come to rest on it.
  const bool changed = joint.connectedAnchor != rec.lastAnchor || joint.spring != rec.lastSpring || !rec.configured;
  rec.lastAnchor = joint.connectedAnchor;
  rec.lastSpring = joint.spring;
  const bool awake = (!a.kinematic && a.body->isActive()) || (b && !b->kinematic && b->body->isActive());
  return awake || changed;
}

void PhysicsScene::ConfigureConnectedAnchor(SpringRecord& rec, const btVector3& bodyAnchor, const BodyRecord* b) {
  rec.configured = true;
  SpringJoint& joint = *rec.comp;
  if (!joint.autoConfigureConnectedAnchor) return;
  if (b) {
    const btTransform bPose = b->body->getWorldTransform() * b->principalInv;
    const Vec3 s = b->comp->gameObject().lossyScale();
    const Vec3 local = ToVec3(bPose.invXform(bodyAnchor));
    joint.connectedAnchor = Vec3(s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
                                 s.z != 0 ? local.z / s.z : local.z);
  } else {
    joint.connectedAnchor = ToVec3(bodyAnchor);
  }
  rec.lastAnchor = joint.connectedAnchor;
}

void PhysicsScene::ApplySprings(float dt) {
  for (auto& sp : springs_) {
    SpringRecord& rec = *sp;
    const SpringJoint& joint = *rec.comp;
    BodyRecord* a = rec.body;
    // The common spring: from a dynamic body's centre of mass to a point in the world (a
    // trampoline's). Taken straight through, with the same arithmetic as the general path.
    if (rec.resolved && rec.configured && a && a->inWorld && !a->kinematic && a->principalIsIdentity &&
        joint.anchor == Vec3(0, 0, 0) && !joint.connectedBody.get()) {
      const bool changed = joint.connectedAnchor != rec.lastAnchor || joint.spring != rec.lastSpring;
      rec.lastAnchor = joint.connectedAnchor;
      rec.lastSpring = joint.spring;
      btRigidBody& body = *a->body;
      if (!changed && !body.isActive()) continue;
      End ea;
      ea.body = a;
      ea.point = body.getWorldTransform().getOrigin();
      ea.velocity = body.getVelocityInLocalPoint(ea.point - body.getCenterOfMassPosition());
      ea.invMass = body.getInvMass();
      ea.gravity = body.getGravity();
      End eb;
      eb.point = ToBt(joint.connectedAnchor);
      const btVector3 impulse = SpringImpulse(joint, ea, eb, dt);
      if (impulse.isZero()) continue;
      if (!body.isActive()) Activate(*a);
      body.applyImpulse(impulse, ea.point - body.getCenterOfMassPosition());
      continue;
    }
    BodyRecord* b = nullptr;
    if (!SpringBodies(rec, a, b) || !SpringNeedsStep(rec, *a, b)) continue;
    const End ea = BodyEnd(*a, joint.anchor);
    if (!rec.configured) ConfigureConnectedAnchor(rec, ea.point, b);
    End eb;
    if (b)
      eb = BodyEnd(*b, joint.connectedAnchor);
    else
      eb.point = ToBt(joint.connectedAnchor);
    const btVector3 impulse = SpringImpulse(joint, ea, eb, dt);
    if (impulse.isZero()) continue;
    PushEnd(a, impulse, ea.point);
    PushEnd(b, -impulse, eb.point);
  }
}

}  // namespace engine::physics_detail
