// Bookkeeping of the physics records: components come and go (enable, disable,
// destruction) and their records follow. Every list knows each record's slot, so that a
// removal is a swap with the last record, and a body added or removed touches only the
// colliders and springs below it: a scene of hundreds of bodies is built and torn down
// in time linear in its size.
#include <algorithm>

#include "PhysicsScene.h"
#include "engine/GameObject.h"

namespace engine::physics_detail {

namespace {

template <class T>
T* PushRecord(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> rec) {
  rec->slot = list.size();
  list.push_back(std::move(rec));
  return list.back().get();
}

template <class T>
void DropRecord(std::vector<std::unique_ptr<T>>& list, const T* rec) {
  const size_t i = rec->slot;
  if (i >= list.size() || list[i].get() != rec) return;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->slot = i;
  }
  list.pop_back();
}

}  // namespace

int HierarchyDepth(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// ---- bodies -------------------------------------------------------------------------

void PhysicsScene::Add(Rigidbody& rb) {
  if (rb.record_) return;
  recordsChanged_ = true;
  auto rec = std::make_unique<BodyRecord>();
  rec->scene = this;
  rec->comp = &rb;
  rec->ref = &rb;
  rec->id = nextId_++;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &rec->empty, rec->unitInertia);
  rec->body = std::make_unique<btRigidBody>(info);
  rec->body->setUserIndex(kBodyObject);
  rec->body->setUserPointer(rec.get());
  // Gravity is set per body; no gyroscopic term, so spins stay about the axis they were given.
  rec->body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  rec->body->setSleepingThresholds(kLinearSleep, kAngularSleep);
  rec->body->setDamping(0, 0);
  rec->depth = HierarchyDepth(rb.gameObject());
  rb.record_ = rec.get();
  rb.scene_ = weak_from_this();
  rb.gameObject().WatchTransform();
  // Colliders and springs at or below it may belong to it now.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->record_) c->record_->ownerDirty = true;
  for (SpringJoint* s : rb.gameObject().GetComponentsInChildren<SpringJoint>(true))
    if (s->record_) s->record_->resolved = false;
  PushRecord(bodies_, std::move(rec));
  bodyOrderDirty_ = true;
}

void PhysicsScene::Remove(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  recordsChanged_ = true;
  for (ColliderRecord* m : b->members) WakeTouching(*m);
  DropJointsOf(*b);
  // Its colliders find their new place at the next sync: their poses were relative to
  // this body, and a trigger's object was set up to ride on it.
  for (ColliderRecord* m : b->members) {
    m->owner = nullptr;
    m->ownerDirty = true;
    m->version = ~0u;
    if (m->desc.kind == ShapeDesc::Kind::Mesh) m->shapeDirty = true;
    RemoveObjectFromWorld(*m);
    m->object.reset();
  }
  b->members.clear();
  b->solids.clear();
  // Its springs look for their body again when next stepped.
  for (SpringRecord* s : b->springs) {
    s->body = nullptr;
    s->resolved = false;
  }
  b->springs.clear();
  RemoveBodyFromWorld(*b);
  rb.record_ = nullptr;
  rb.scene_.reset();
  DropRecord(bodies_, b);
  // The last record took the removed one's place, perhaps ahead of its parent.
  bodyOrderDirty_ = true;
}

void PhysicsScene::SortBodies() {
  if (!bodyOrderDirty_) return;
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const std::unique_ptr<BodyRecord>& x, const std::unique_ptr<BodyRecord>& y) {
                     return x->depth < y->depth;
                   });
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& b = *bodies_[i];
    b.slot = i;
    const GameObject* parent = b.comp->gameObject().parent();
    b.underBody = parent && FindOwner(*parent);
  }
  bodyOrderDirty_ = false;
}

BodyRecord* PhysicsScene::FindOwner(const GameObject& o) const {
  for (const GameObject* p = &o; p; p = p->parent())
    for (const auto& comp : p->components())
      if (comp->alive())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

// ---- colliders ----------------------------------------------------------------------

void PhysicsScene::Add(Collider& c) {
  if (c.record_) return;
  recordsChanged_ = true;
  auto rec = std::make_unique<ColliderRecord>();
  rec->comp = &c;
  rec->ref = &c;
  rec->id = nextId_++;
  c.record_ = rec.get();
  c.scene_ = weak_from_this();
  c.gameObject().WatchTransform();
  PushRecord(colliders_, std::move(rec));
}

void PhysicsScene::Remove(Collider& c) {
  ColliderRecord* rec = c.record_;
  if (!rec) return;
  recordsChanged_ = true;
  // What rested on it must not hang in the air asleep.
  WakeTouching(*rec);
  ForgetIgnored(*rec);
  Detach(*rec);
  RemoveObjectFromWorld(*rec);
  std::erase_if(touching_, [&](const TouchingPair& p) { return p.a == rec || p.b == rec; });
  c.record_ = nullptr;
  c.scene_.reset();
  DropRecord(colliders_, rec);
}

void PhysicsScene::WakeTouching(const ColliderRecord& c) {
  for (const TouchingPair& p : touching_) {
    const ColliderRecord* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
    if (other && other->owner && !other->owner->kinematic && other->owner->inWorld &&
        !other->owner->body->isActive())
      Activate(*other->owner);
  }
}

void PhysicsScene::Attach(ColliderRecord& c, BodyRecord& b) {
  auto at = std::lower_bound(b.members.begin(), b.members.end(), &c,
                             [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
  b.members.insert(at, &c);
  b.shapeDirty = true;
  c.owner = &b;
}

void PhysicsScene::Detach(ColliderRecord& c) {
  BodyRecord* b = c.owner;
  if (!b) return;
  std::erase(b->members, &c);
  // Keep child indices stable until the body's shape is rebuilt.
  std::replace(b->solids.begin(), b->solids.end(), &c, static_cast<ColliderRecord*>(nullptr));
  b->shapeDirty = true;
  c.owner = nullptr;
}

// ---- springs and joints -------------------------------------------------------------

void PhysicsScene::Add(SpringJoint& s) {
  recordsChanged_ = true;
  if (s.record_) return;
  auto rec = std::make_unique<SpringRecord>();
  rec->comp = &s;
  s.record_ = rec.get();
  s.scene_ = weak_from_this();
  PushRecord(springs_, std::move(rec));
}

void PhysicsScene::Remove(SpringJoint& s) {
  recordsChanged_ = true;
  SpringRecord* rec = s.record_;
  if (!rec) return;
  SetSpringBody(*rec, nullptr);
  s.record_ = nullptr;
  s.scene_.reset();
  DropRecord(springs_, rec);
}

void PhysicsScene::SetSpringBody(SpringRecord& s, BodyRecord* b) {
  if (s.body == b) return;
  if (s.body) std::erase(s.body->springs, &s);
  s.body = b;
  if (b) b->springs.push_back(&s);
}

void PhysicsScene::Add(Joint& j) {
  recordsChanged_ = true;
  if (j.record_) return;
  auto rec = std::make_unique<JointRecord>();
  rec->comp = &j;
  j.record_ = rec.get();
  j.scene_ = weak_from_this();
  PushRecord(joints_, std::move(rec));
}

void PhysicsScene::Remove(Joint& j) {
  recordsChanged_ = true;
  JointRecord* rec = j.record_;
  if (!rec) return;
  if (rec->constraint) world_->removeConstraint(rec->constraint.get());
  Stir();
  j.record_ = nullptr;
  j.scene_.reset();
  DropRecord(joints_, rec);
}

// ---- world membership ---------------------------------------------------------------

void PhysicsScene::AddBodyToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  Stir();
  ++wakes_;
  if (b.kinematic)
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  else {
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->activate(true);
  }
  b.wasActive = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  Stir();
}

void PhysicsScene::AddObjectToWorld(ColliderRecord& c) {
  if (c.objectInWorld || !c.object) return;
  world_->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.objectInWorld = true;
  Stir();
}

void PhysicsScene::RemoveObjectFromWorld(ColliderRecord& c) {
  if (!c.objectInWorld) return;
  world_->removeCollisionObject(c.object.get());
  c.objectInWorld = false;
  Stir();
}

}  // namespace engine::physics_detail
