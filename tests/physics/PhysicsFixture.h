// A fresh world with its physics, helpers to build bodies and colliders, and a component
// that records the contact reports its object receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "physics/Collider.h"
#include "physics/Colliders.h"
#include "physics/Collision.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"

namespace testing_support {

// The strings and the flag are copied out as the report arrives, so an entry stays readable after
// the other object has been destroyed.
struct ContactLog {
  std::string kind;   // "enter", "exit", "trigger-enter", "trigger-exit"
  std::string other;  // the other collider's object
  bool otherHasBody = false;
};

class ContactRecorder : public engine::Component {
  ENGINE_COMPONENT(ContactRecorder)
 public:
  std::vector<ContactLog> log;
  // Only OnCollisionEnter adds here, so entry i belongs to the i-th "enter" in log, which is not
  // log[i] once exits or trigger reports lie in between.
  std::vector<engine::Collision> collisions;
  // Called last in OnCollisionEnter, after the report is stored, so a handler that destroys
  // objects still leaves its record. Left empty, it is skipped.
  std::function<void(const engine::Collision&)> onEnter;

  void OnCollisionEnter(const engine::Collision& c) override {
    log.push_back({"enter", c.gameObject()->name(), c.rigidbody() != nullptr});
    collisions.push_back(c);
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit(const engine::Collision& c) override {
    log.push_back({"exit", c.gameObject()->name(), c.rigidbody() != nullptr});
  }
  void OnTriggerEnter(engine::Collider& c) override {
    log.push_back({"trigger-enter", c.gameObject().name(), c.attachedRigidbody() != nullptr});
  }
  void OnTriggerExit(engine::Collider& c) override {
    log.push_back({"trigger-exit", c.gameObject().name(), c.attachedRigidbody() != nullptr});
  }
  int Count(const std::string& kind) const {
    int n = 0;
    // The comparison adds 1 or 0 and matches the whole kind: "enter" does not count
    // "trigger-enter".
    for (auto& e : log) n += e.kind == kind;
    return n;
  }
};

class PhysicsTest : public WorldTest {
 protected:
  static constexpr float kDt = engine::World::kFixedDeltaTime;

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Get(); }
  // Drives the physics directly by n fixed steps of kDt, so a free fall from rest reaches about
  // 9.81 * n * kDt.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) physics().FixedStep(kDt);
  }

  // The position is a world position even under a parent: a part at {0.5, 1, 0} below a body at
  // {0, 1, 0} sits half a unit to its side.
  engine::GameObject* Object(const char* name, engine::Vec3 at, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::CreateObject(name, parent);
    o->SetPosition(at);
    return o;
  }
  // A static box (no body) of the given size.
  engine::GameObject* StaticBox(const char* name, engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject* o = Object(name, at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  // A ground slab whose top is at y = 0.
  engine::GameObject* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  // The position is the centre, so a ball of radius 0.25 lying on Ground() has y = 0.25.
  engine::GameObject* Ball(const char* name, engine::Vec3 at, float radius = 0.5f, float mass = 1) {
    engine::GameObject* o = Object(name, at);
    o->AddComponent<engine::SphereCollider>()->radius = radius;
    o->AddComponent<engine::Rigidbody>()->mass = mass;
    return o;
  }
  // The size is the full edge length: a box 1 high rests on Ground() at y = 0.5.
  engine::GameObject* BoxBody(const char* name, engine::Vec3 at, engine::Vec3 size, float mass = 1) {
    engine::GameObject* o = Object(name, at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    o->AddComponent<engine::Rigidbody>()->mass = mass;
    return o;
  }
  static engine::Rigidbody* Body(engine::GameObject* o) { return o->GetComponent<engine::Rigidbody>(); }
  // Adds a new recorder on every call, so one object can carry several with separate logs. Call it
  // before the steps whose reports matter.
  static ContactRecorder* Record(engine::GameObject* o) { return o->AddComponent<ContactRecorder>(); }
};

}  // namespace testing_support
