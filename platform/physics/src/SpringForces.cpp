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

void PhysicsScene::Add(SpringJoint& s) {
  recordsChanged_ = true;
  if (s.record_) return;
  auto rec = std::make_unique<SpringRecord>();
  rec->comp = &s;
  s.record_ = rec.get();
  s.scene_ = weak_from_this();
  springs_.push_back(std::move(rec));
}

void PhysicsScene::Remove(SpringJoint& s) {
  recordsChanged_ = true;
  SpringRecord* rec = s.record_;
  if (!rec) return;
  s.record_ = nullptr;
  s.scene_.reset();
  auto it = std::find_if(springs_.begin(), springs_.end(), [&](const auto& p) { return p.get() == rec; });
  if (it != springs_.end()) springs_.erase(it);
}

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

void PhysicsScene::ApplySprings(float dt) {
  for (auto& sp : springs_) {
    SpringRecord& rec = *sp;
    SpringJoint& joint = *rec.comp;
    if (!rec.resolved) {
      rec.body = FindOwner(joint.gameObject());
      rec.resolved = true;
    }
    if (!rec.body || !rec.body->inWorld) continue;
    BodyRecord& a = *rec.body;
    BodyRecord* bRec = nullptr;
    if (Rigidbody* cb = joint.connectedBody.get()) {
      bRec = cb->record_;
      if (!bRec || !bRec->inWorld || bRec == &a) continue;
    }
    // A change to the spring wakes a body that had come to rest on it.
    bool changed = joint.connectedAnchor != rec.lastAnchor || joint.spring != rec.lastSpring || !rec.configured;
    rec.lastAnchor = joint.connectedAnchor;
    rec.lastSpring = joint.spring;
    bool awake = (!a.kinematic && a.body->isActive()) || (bRec && !bRec->kinematic && bRec->body->isActive());
    if (!awake && !changed) continue;

    End ea = BodyEnd(a, joint.anchor);
    if (!rec.configured) {
      rec.configured = true;
      if (joint.autoConfigureConnectedAnchor) {
        if (bRec) {
          btTransform bPose = bRec->body->getWorldTransform() * bRec->principalInv;
          Vec3 s = bRec->comp->gameObject().lossyScale();
          Vec3 local = ToVec3(bPose.invXform(ea.point));
          joint.connectedAnchor = Vec3(s.x != 0 ? local.x / s.x : local.x, s.y != 0 ? local.y / s.y : local.y,
                                       s.z != 0 ? local.z / s.z : local.z);
        } else {
          joint.connectedAnchor = ToVec3(ea.point);
        }
        rec.lastAnchor = joint.connectedAnchor;
      }
    }
    End eb;
    if (bRec)
      eb = BodyEnd(*bRec, joint.connectedAnchor);
    else
      eb.point = ToBt(joint.connectedAnchor);

    const btScalar w = ea.invMass + eb.invMass;
    const btScalar k = std::max(joint.spring, 0.0f);
    const btScalar c = std::max(joint.damper, 0.0f);
    if (w <= 0 || (k <= 0 && c <= 0)) continue;
    btVector3 x = ea.point - eb.point;
    btVector3 vFree = ea.velocity - eb.velocity + (ea.gravity - eb.gravity) * dt;
    // Symplectic Euler for the spring keeps its energy (a trampoline stays lively). Past
    // omega dt = 1.4, where that heads for instability, the extra term in the divisor
    // holds the step's effective stiffness there: stable at any stiffness, at the price
    // of some energy each step. Damping is always implicit.
    const btScalar kdt2 = dt * dt * k * w;
    const btScalar denom = 1 + dt * c * w + std::max(btScalar(0), kdt2 - 2);
    btVector3 impulse(0, 0, 0);
    if (joint.maxDistance <= 0 && joint.minDistance <= 0) {
      // A zero-length spring pulls along every axis.
      btVector3 vNext = (vFree - x * (dt * k * w)) / denom;
      impulse = (vNext - vFree) / w;
    } else {
      btScalar len = x.length();
      btScalar lo = std::max(0.0f, std::min(joint.minDistance, joint.maxDistance));
      btScalar hi = std::max(joint.minDistance, joint.maxDistance);
      btScalar stretch = len - std::clamp(len, lo, hi);
      if (stretch == 0 || len <= 0) continue;
      btVector3 n = x / len;
      btScalar vn = vFree.dot(n);
      btScalar vNext = (vn - dt * k * w * stretch) / denom;
      impulse = n * ((vNext - vn) / w);
    }
    if (impulse.isZero()) continue;
    // Waking only what sleeps: activating resets Bullet's rest timer.
    if (!a.kinematic) {
      if (!a.body->isActive()) a.body->activate(true);
      a.body->applyImpulse(impulse, ea.point - a.body->getCenterOfMassPosition());
    }
    if (bRec && !bRec->kinematic) {
      if (!bRec->body->isActive()) bRec->body->activate(true);
      bRec->body->applyImpulse(-impulse, eb.point - bRec->body->getCenterOfMassPosition());
    }
  }
}

}  // namespace engine::physics_detail
