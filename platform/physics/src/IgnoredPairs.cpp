// Collider pairs that pass through each other. Bullet pairs objects, not the children of
// a compound shape, so the filter works per Bullet object: a static collider or a trigger
// is one, a body's solids share one. A pair of objects is dropped when every collider pair
// between them is ignored.
#include <algorithm>

#include "PhysicsScene.h"
#include "engine/Log.h"

namespace engine::physics_detail {

namespace {

uint64_t Key(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

// The colliders a Bullet object stands for.
template <class F>
bool AllColliders(const btCollisionObject* o, F&& fn) {
  switch (o->getUserIndex()) {
    case kColliderObject:
      return fn(static_cast<const ColliderRecord*>(o->getUserPointer()));
    case kBodyObject: {
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      bool any = false;
      for (const ColliderRecord* s : b->solids) {
        if (!s) continue;
        any = true;
        if (!fn(s)) return false;
      }
      return any;
    }
    default:
      return false;
  }
}

}  // namespace

bool PhysicsScene::Ignores(const btCollisionObject* a, const btCollisionObject* b) const {
  if (ignored_.empty()) return false;
  return AllColliders(a, [&](const ColliderRecord* ca) {
    return AllColliders(b, [&](const ColliderRecord* cb) { return ignored_.count(Key(ca->id, cb->id)) > 0; });
  });
}

bool PhysicsScene::IsIgnored(const Collider& a, const Collider& b) const {
  if (!a.record_ || !b.record_) return false;
  return ignored_.count(Key(a.record_->id, b.record_->id)) > 0;
}

void PhysicsScene::SetIgnored(Collider& a, Collider& b, bool ignore) {
  ColliderRecord* ra = a.record_;
  ColliderRecord* rb = b.record_;
  if (!ra || !rb) {
    Log::Warning("Physics.IgnoreCollision: '" + a.gameObject().name() + "' and '" + b.gameObject().name() +
                 "' must both be enabled colliders");
    return;
  }
  if (ra == rb) return;
  const uint64_t key = Key(ra->id, rb->id);
  if (ignore == (ignored_.count(key) > 0)) return;
  if (ignore) {
    ignored_.insert(key);
    ra->ignoredWith.push_back(rb);
    rb->ignoredWith.push_back(ra);
  } else {
    ignored_.erase(key);
    std::erase(ra->ignoredWith, rb);
    std::erase(rb->ignoredWith, ra);
  }
  Refilter(*ra);
  Refilter(*rb);
}

void PhysicsScene::ForgetIgnored(ColliderRecord& c) {
  // Partners hold each other, and each lets go of the other when it goes.
  for (ColliderRecord* other : c.ignoredWith) {
    ignored_.erase(Key(c.id, other->id));
    std::erase(other->ignoredWith, &c);
  }
  c.ignoredWith.clear();
}

void PhysicsScene::Refilter(ColliderRecord& c) {
  if (c.owner && !c.trigger) {
    BodyRecord& b = *c.owner;
    if (!b.inWorld) return;
    RemoveBodyFromWorld(b);
    AddBodyToWorld(b);
  } else if (c.objectInWorld) {
    RemoveObjectFromWorld(c);
    AddObjectToWorld(c);
    c.object->forceActivationState(c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
}

}  // namespace engine::physics_detail

namespace engine {

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsWorld::Get().scene().SetIgnored(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return PhysicsWorld::Get().scene().IsIgnored(a, b);
}

}  // namespace engine
