/*
 * Keeps the joint in the physics scene while it is enabled, and takes it out on disable or
 * destruction.
 */
#include "physics/SpringJoint.h"

#include "PhysicsScene.h"
#include "engine/Registry.h"

namespace engine {

SpringJoint::~SpringJoint() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

void SpringJoint::OnEnable() { PhysicsWorld::Get().scene().Add(*this); }

void SpringJoint::OnDisable() {
  if (auto s = scene_.lock()) s->Remove(*this);
}

REGISTER_COMPONENT(SpringJoint);

}  // namespace engine
