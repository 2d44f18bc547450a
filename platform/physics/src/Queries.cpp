// Sphere overlaps and rays against the current state (pending changes pushed first).
#include <algorithm>
#include <cmath>

#include "Convert.h"
#include "PhysicsScene.h"

namespace engine::physics_detail {

namespace {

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

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject* probe, bool includeTriggers) : probe_(probe), triggers_(includeTriggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != probe_ && Queryable(o, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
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
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  int child = -1;
  btVector3 normal{0, 0, 0};

 private:
  bool triggers_;
};

}  // namespace

std::vector<Collider*> PhysicsScene::OverlapSphere(const Vec3& center, float radius, bool includeTriggers) {
  Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(&probe, includeTriggers);
  world_->contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderRecord* c : cb.found) out.push_back(c->comp);
  return out;
}

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, bool includeTriggers,
                           RaycastHit& hit) {
  float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return false;
  Sync();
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
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = ToVec3(cb.normal.safeNormalize());
  return true;
}

}  // namespace engine::physics_detail
