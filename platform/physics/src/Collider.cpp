#include "physics/Collider.h"

#include "PhysicsScene.h"
#include "engine/GameObject.h"
#include "physics/Collision.h"

namespace engine {

Collider::~Collider() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().scene().Add(*this); }

void Collider::OnDisable() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (record_ && record_->owner) return record_->owner->comp;
  // Not placed yet (added since the last step): the body it will belong to.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (o->activeInHierarchy())
      if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

GameObject* Collision::gameObject() const { return other_ ? &other_->gameObject() : nullptr; }

}  // namespace engine
