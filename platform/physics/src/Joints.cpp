/*
 * Joints register with the physics scene while enabled; their constraints are built later, during
 * its sync.
 */
#include "physics/Joints.h"

#include "PhysicsScene.h"
#include "engine/Registry.h"

namespace engine {

Joint::~Joint() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

void Joint::OnEnable() { PhysicsWorld::Get().scene().Add(*this); }

void Joint::OnDisable() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

void Joint::Reconnect() {
  if (!record_) return;
  record_->dirty = true;
  // Otherwise a joint that lost its connected body stays unbuilt; cleared, a null connectedBody
  // pins it to the world.
  record_->orphaned = false;
}

REGISTER_COMPONENT(FixedJoint);
REGISTER_COMPONENT(HingeJoint);
REGISTER_COMPONENT(CharacterJoint);

}  // namespace engine
