// Sphere overlaps and rays against the current state (pending changes pushed first).
#include <algorithm>
#include <cmath>
#include <optional>

#include "Convert.h"
#include "PhysicsScene.h"

namespace engine::physics_detail {

namespace {

// The user index decides what the user pointer may be cast to, so an object with neither tag is
// refused before any cast. A body counts only when it has solids, whatever includeTriggers says,
// because triggers are Bullet objects of their own and never children of a body's shape.
bool Queryable(const btCollisionObject* o, bool includeTriggers) {
  switch (o->getUserIndex()) {
    case kBodyObject:
      return static_cast<const BodyRecord*>(o->getUserPointer())->hasSolids;
    case kColliderObject:
      return includeTriggers || !static_cast<const ColliderRecord*>(o->getUserPointer())->trigger;
    default:
      return false;
  }
}

// Gathers the colliders that the probe really touches during a contact test. A collider is pushed
// once per contact point, so the list can hold duplicates until OverlapSphere sorts it and drops
// them.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject* probe, bool includeTriggers) : probe_(probe), triggers_(includeTriggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != probe_ && Queryable(o, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are near but still apart; a positive distance means a gap,
    // so only touching or penetrating points count.
    if (cp.getDistance() > 0) return 0;
    // The probe may arrive as either of the two objects, and the child index must be taken from
    // the same side as the other object.
    bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    if (ColliderRecord* c = PhysicsScene::Resolve(other, probeFirst ? index1 : index0)) found.push_back(c);
    return 0;
  }
  std::vector<ColliderRecord*> found;

 private:
  const btCollisionObject* probe_;
  bool triggers_;
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  explicit RayCallback(bool includeTriggers) : triggers_(includeTriggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Queryable(static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Keeps the nearest hit only. Returning the current closest fraction lets Bullet pass over
    // what lies farther along the ray.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // The index is copied now because the shape info is only lent for the duration of this call.
    // Without it the child stays -1.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    // A normal given in the object's own frame is turned by the object's rotation, so that
    // `normal` is in world space either way.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  int child = -1;
  btVector3 normal{0, 0, 0};

 private:
  bool triggers_;
};

// Whether a sphere meets a primitive shape at `pose`, worked out directly; nothing for the
// other shapes (hulls, triangle meshes), which go through Bullet's contact test.
std::optional<bool> SphereMeets(const btCollisionShape& shape, const btTransform& pose, const btVector3& center,
                                btScalar radius) {
  // Working in the shape's own frame turns each test into a distance from p to the nearest point
  // of an axis-aligned shape. This relies on `pose` being free of scale.
  const btVector3 p = pose.invXform(center);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      // Clamping gives the box point nearest to the centre. With half extents of 1, a centre at
      // (1.5, 0, 0) gives q = (1, 0, 0), so a radius of 0.5 just touches and counts as a meeting.
      // A centre inside the box gives q = p and distance zero.
      const btVector3 q(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
      return (p - q).length2() <= radius * radius;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
      return p.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      btVector3 q(0, 0, 0);
      // The nearest point on the capsule's inner segment, which leaves out the round caps. With a
      // half height of 1 and a capsule radius of 0.5, a centre 1.8 along the axis is 0.8 from q,
      // so a sphere of radius 0.4 meets it (0.8 is less than 0.9).
      q[axis] = btClamped(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
      const btScalar r = capsule.getRadius() + radius;
      return (p - q).length2() <= r * r;
    }
    default:
      return std::nullopt;
  }
}

// Takes whatever the broadphase offers without filtering; the callers apply Queryable and, for
// spheres, the exact test.
struct AabbCandidates final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> found;
};

}  // namespace

std::vector<Collider*> PhysicsScene::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  SyncForQuery();
  // A zero or negative radius becomes a tiny sphere, so such a query acts as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(&probe, includeTriggers);
  // Candidates from the broadphase; boxes, spheres and capsules are tested here, which is
  // much cheaper than a contact test (a trampoline's springs ask a few hundred at once).
  const btScalar r = sphere.getRadius();
  const btVector3 c = ToBt(center);
  AabbCandidates near;
  world_->getBroadphase()->aabbTest(c - btVector3(r, r, r), c + btVector3(r, r, r), near);
  for (const btCollisionObject* o : near.found) {
    if (!Queryable(o, includeTriggers)) continue;
    // Held apart from cb.found until the whole object is settled, since a fallback throws these
    // away and lets the contact test answer for all of the body's solids.
    std::vector<ColliderRecord*> exact;
    bool fallback = false;
    if (o->getUserIndex() == kColliderObject) {
      auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
      std::optional<bool> meets = SphereMeets(*o->getCollisionShape(), o->getWorldTransform(), c, r);
      if (!meets) fallback = true;
      else if (*meets) exact.push_back(rec);
    } else {
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      // Bullet places a body by its centre of mass, but the solids' poses are in the object frame,
      // so the offset is undone first. With the body at x = 5 and the centre of mass 1 along x in
      // the object, the object's origin is at 4, and a solid posed at 2 sits at 6.
      const btTransform frame = o->getWorldTransform() * b->principalInv;
      for (ColliderRecord* s : b->solids) {
        // Detach leaves null entries so that the other child indices stay valid.
        if (!s || !s->shape) continue;
        std::optional<bool> meets = SphereMeets(*s->shape->shape, frame * s->pose, c, r);
        if (!meets) {
          fallback = true;
          break;
        }
        if (*meets) exact.push_back(s);
      }
    }
    if (fallback)
      world_->contactPairTest(&probe, const_cast<btCollisionObject*>(o), cb);
    else
      cb.found.insert(cb.found.end(), exact.begin(), exact.end());
  }
  // Ids are unique, so sorting by id puts repeats of a collider side by side for unique() and
  // gives the result a repeatable order, that of registration.
  std::sort(cb.found.begin(), cb.found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderRecord* c : cb.found) out.push_back(c->comp);
  return out;
}

// Answers from broadphase boxes alone, with no test against the shapes. A body whose box is
// reported yields all its solids that have a shape, even those lying outside the bounds.
std::vector<Collider*> PhysicsScene::OverlapBounds(const Vec3& min, const Vec3& max, bool includeTriggers) {
  SyncForQuery();
  AabbCandidates near;
  // The two corners may come in any order, as they are sorted per axis here.
  world_->getBroadphase()->aabbTest(ToBt(glm::min(min, max)), ToBt(glm::max(min, max)), near);
  std::vector<ColliderRecord*> found;
  for (const btCollisionObject* o : near.found) {
    if (!Queryable(o, includeTriggers)) continue;
    if (o->getUserIndex() == kColliderObject) {
      found.push_back(static_cast<ColliderRecord*>(o->getUserPointer()));
      continue;
    }
    for (ColliderRecord* s : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
      if (s && s->shape) found.push_back(s);
  }
  std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderRecord* c : found) out.push_back(c->comp);
  return out;
}

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, bool includeTriggers,
                           RaycastHit& hit) {
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  // `hit` is left untouched whenever the result is false.
  if (!(len > 0) || !(maxDistance > 0)) return false;
  SyncForQuery();
  // Bullet needs a finite ray.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e5f;
  Vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCallback cb(includeTriggers);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  ColliderRecord* c = Resolve(cb.m_collisionObject, cb.child);
  if (!c) return false;
  hit.collider = c->comp;
  // The fraction runs along from-to, which is `reach` long whatever the length of `direction`: a
  // fraction of 0.2 on a reach of 50 is a distance of 10.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = ToVec3(cb.normal.safeNormalize());
  return true;
}

}  // namespace engine::physics_detail
