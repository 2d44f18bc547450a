#include "gameplay/course/Spring.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

REGISTER_COMPONENT(Spring);

engine::SpringJoint* Spring::Joint() const { return gameObject().GetComponentInChildren<engine::SpringJoint>(true); }

void Spring::SetForce(float newForce, float newNeighbor) {
  force = newForce;
  if (engine::SpringJoint* joint = Joint()) joint->spring = newForce;
  neighborForce = newNeighbor;
}

void Spring::Start() {
  rb = gameObject().GetComponentInChildren<engine::Rigidbody>(true);
  const engine::Vec3 rest = gameObject().position() + engine::Vec3(0, springMax, 0);
  if (engine::SpringJoint* joint = Joint()) {
    joint->connectedAnchor = rest;
    joint->spring = force;
  }
  if (engine::Rigidbody* body = rb.get()) body->gameObject().SetPosition(rest);
}

void Spring::GatherNeighbors() {
  doOnce = true;
  engine::Rigidbody* own = rb.get();
  if (!own) return;
  const engine::GameObject* self = &own->gameObject();
  for (engine::Collider* c : engine::Physics::OverlapSphere(self->position(), dist)) {
    if (&c->gameObject() == self) continue;
    engine::Rigidbody* body = c->attachedRigidbody();
    if (!body) continue;
    neighbors.emplace_back(&body->gameObject());
    neighborBodies_.emplace_back(body);
  }
}

bool Spring::AllAsleep(const engine::Rigidbody& own) const {
  if (!own.IsSleeping()) return false;
  for (const auto& n : neighborBodies_)
    if (const engine::Rigidbody* body = n.get(); body && !body->IsSleeping()) return false;
  return true;
}

void Spring::Update() {
  if (!doOnce) GatherNeighbors();
  engine::Rigidbody* own = rb.get();
  if (!own) return;
  // Sleeping bodies do not move, so nothing changed since the differences were found even;
  // and while no body of the world woke, the ones found asleep still sleep.
  const unsigned wakes = own->worldWakeCount();
  if (settled_ && quietAt_ == wakes) return;
  if (settled_ && AllAsleep(*own)) {
    quietAt_ = wakes;
    return;
  }
  quietAt_ = ~0u;
  settled_ = true;
  const float height = own->gameObject().position().y;
  for (size_t i = 0; i < neighbors.size(); ++i) {
    engine::GameObject* n = neighbors[i].get();
    engine::Rigidbody* body = neighborBodies_[i].get();
    if (!n || !body) continue;
    const float d = height - n->position().y;
    if (std::abs(d) < kRestTolerance) {
      if (body->IsSleeping()) continue;
    } else {
      settled_ = false;
    }
    body->AddForce({0, NeighborPull(d, neighborForce), 0}, engine::ForceMode::VelocityChange);
  }
}
