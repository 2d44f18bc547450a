/*
 * Couples a body on a spring joint to the bodies around it: Start places the body at its rest
 * height, and Update pushes each neighbour according to the difference in height. Neighbours come
 * from SetNeighbors or, if doOnce is still false at Update, from an overlap search. Three parallel
 * lists hold each neighbour's object, body and Spring, and settled_ with quietAt_ lets Update skip
 * the loop while the bodies sleep.
 */
#include "gameplay/course/Spring.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

engine::SpringJoint* Spring::Joint() const { return gameObject().GetComponentInChildren<engine::SpringJoint>(true); }

void Spring::SetForce(float newForce, float newNeighbor) {
  force = newForce;
  if (engine::SpringJoint* joint = Joint()) joint->spring = newForce;
  neighborForce = newNeighbor;
}

void Spring::Start() {
  rb = gameObject().GetComponentInChildren<engine::Rigidbody>(true);
  // With springMax 2 on an object at height 5, the joint's anchor and the body both start at
  // height 7.
  const engine::Vec3 rest = gameObject().position() + engine::Vec3(0, springMax, 0);
  if (engine::SpringJoint* joint = Joint()) {
    joint->connectedAnchor = rest;
    joint->spring = force;
  }
  if (engine::Rigidbody* body = rb.get()) body->gameObject().SetPosition(rest);
}

void Spring::SetNeighbors(const std::vector<Neighbor>& given) {
  doOnce = true;
  neighbors.clear();
  neighborBodies_.clear();
  neighborSprings_.clear();
  for (const Neighbor& n : given) {
    // Entries without a body are dropped from all three lists at once, which keeps their indexes
    // matched.
    if (!n.body) continue;
    neighbors.emplace_back(&n.body->gameObject());
    neighborBodies_.emplace_back(n.body);
    neighborSprings_.emplace_back(n.spring);
  }
}

void Spring::GatherNeighbors() {
  doOnce = true;
  engine::Rigidbody* own = rb.get();
  if (!own) return;
  const engine::GameObject* self = &own->gameObject();
  // The three lists run in step; a list given in the scene file would put them out of step.
  neighbors.clear();
  neighborBodies_.clear();
  neighborSprings_.clear();
  for (engine::Collider* c : engine::Physics::OverlapSphere(self->position(), dist)) {
    if (&c->gameObject() == self) continue;
    engine::Rigidbody* body = c->attachedRigidbody();
    // A collider with no rigid body has nothing to push.
    if (!body) continue;
    neighbors.emplace_back(&body->gameObject());
    neighborBodies_.emplace_back(body);
    Spring* spring = body->gameObject().GetComponentInParent<Spring>();
    // The Spring is kept only when this body is the one it drives, because its cached height is
    // read from its own rb. Otherwise null is stored, and Update reads the object's position.
    neighborSprings_.emplace_back(spring && spring->rb.get() == body ? spring : nullptr);
  }
}

bool Spring::AllAsleep(const engine::Rigidbody& own) const {
  if (!own.IsSleeping()) return false;
  for (const auto& n : neighborBodies_)
    if (const engine::Rigidbody* body = n.get(); body && !body->IsSleeping()) return false;
  // A neighbour whose body is gone does not keep the group awake.
  return true;
}

float Spring::ReadHeight(unsigned serial) const {
  // Read again only once some transform changed since the last read.
  const engine::Rigidbody* own = rb.get();
  height_ = own ? own->gameObject().position().y : 0;
  heightSerial_ = serial;
  return height_;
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
  // Forgets the recorded wake count. settled_ starts out true, and one pair outside the tolerance
  // is enough to clear it.
  quietAt_ = ~0u;
  settled_ = true;
  const unsigned serial = engine::GameObject::transformSerial();
  const float height = HeightAt(serial);
  for (size_t i = 0; i < neighborBodies_.size(); ++i) {
    engine::GameObject* n = neighbors[i].get();
    engine::Rigidbody* body = neighborBodies_[i].get();
    if (!n || !body) continue;
    const Spring* spring = neighborSprings_[i].get();
    const float d = height - (spring ? spring->HeightAt(serial) : n->position().y);
    if (std::abs(d) < kRestTolerance) {
      // A level neighbour that sleeps is left alone, since a push would wake it; one that is still
      // awake gets its pull.
      if (body->IsSleeping()) continue;
    } else {
      settled_ = false;
    }
    body->AddForce({0, NeighborPull(d, neighborForce), 0}, engine::ForceMode::VelocityChange);
  }
}
