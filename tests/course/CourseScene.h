// A small course for the gameplay tests: a gameplay controller with one level, a soldier
// (root tagged "Player" with its body, controller, animator and capsule; a "soldier" legs
// collider and a head trigger), a camera channel for the sounds, the jump button's group,
// and a static ground below. Surfaces, pads and trampolines are added by each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/Animator.h"
#include "engine/Fields.h"
#include "engine/SceneFile.h"
#include "engine/World.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Colliders.h"
#include "physics/Physics.h"
#include "physics/PhysicsFixture.h"
#include "physics/Rigidbody.h"
#include "sound/AudioSource.h"
#include "ui/CanvasGroup.h"

namespace course_test {

using engine::Json;
using engine::Quat;
using engine::Vec3;

inline constexpr float kMass = 2.0f;
inline constexpr float kJumpSpeed = 600.0f;
inline constexpr float kRotateSpeed = 8.0f;

// A rotation about x whose lean t (-120 x the x component) is `t`.
inline Quat WithLean(float t) {
  const float x = -t / 120.0f;
  return Quat(std::sqrt(1 - x * x), x, 0, 0);
}
// A rotation about x whose lean value a (125 x the x component) is `a`.
inline Quat WithJumpLean(float a) {
  const float x = a / 125.0f;
  return Quat(std::sqrt(1 - x * x), x, 0, 0);
}

inline Json AnimatorController() {
  Json params = Json::array();
  for (const char* p : {"flipsit", "jump", "flip", "land", "trmpjmp", "stndidl"})
    params.push_back({{"name", p}, {"type", "Bool"}});
  return {{"parameters", params}, {"states", Json::array({{{"name", "Idle"}}})}};
}

inline Json RagdollTemplate() {
  return {{"name", "TestRagdoll"},
          {"children",
           Json::array({{{"name", "Pelvis"},
                         {"components",
                          Json::array({{{"type", "SphereCollider"}, {"radius", 0.2}},
                                       {{"type", "Rigidbody"}, {"mass", 1}}})}}})}};
}

// `constraints`: the body's freezes ("FreezeRotation" keeps a set lean through a fall).
inline Json Soldier(const std::string& constraints) {
  Json handle = {{"type", "PlayerHandle"},
                 {"JumpSpeed", kJumpSpeed},
                 {"RotateSpeed", kRotateSpeed},
                 {"Ragdoll", "Test/Ragdoll"},
                 {"PlayerAnimator", "Soldier"},
                 {"JumpCanvas", "UI/JumpButton"},
                 {"CamerAudio", "Camera"},
                 {"AudioClip", "Sounds/Jump"},
                 {"FailJump", "Sounds/Fail"}};
  return {{"name", "Soldier"},
          {"tag", "Player"},
          {"components", Json::array({{{"type", "Rigidbody"}, {"mass", kMass}, {"isKinematic", true},
                                       {"constraints", constraints}},
                                      {{"type", "CapsuleCollider"}, {"radius", 0.25}, {"height", 1.6},
                                       {"center", {0, 0.8, 0}}},
                                      {{"type", "Animator"}, {"controller", "Test/SoldierAnimator"}},
                                      handle})},
          {"children", Json::array({{{"name", "Model"}},
                                    {{"name", "Legs"},
                                     {"tag", "soldier"},
                                     {"components", Json::array({{{"type", "BoxCollider"}, {"size", {0.4, 0.8, 0.3}},
                                                                  {"center", {0, 0.4, 0}}}})}},
                                    {{"name", "Head"},
                                     {"tag", "soldier"},
                                     {"components", Json::array({{{"type", "SphereCollider"}, {"isTrigger", true},
                                                                  {"radius", 0.25}, {"center", {0, 1.35, 0}}}})}}})}};
}

// The gameplay scene of the tests; `checkpoints` extra spawns for the level.
inline Json Scene(int checkpoints = 0, const std::string& constraints = "FreezeRotation") {
  Json extra = Json::array();
  Json spawns = Json::array({{{"name", "Start"}, {"position", {0, 5, 0}}}});
  for (int i = 1; i <= checkpoints; ++i) {
    std::string name = "Checkpoint" + std::to_string(i);
    extra.push_back("Course/Spawn/" + name);
    spawns.push_back({{"name", name}, {"position", {0, 5, -10.0 * i}}});
  }
  Json level = {{"LevelName", "Test"},
                {"LevelObject", "Course"},
                {"PrimaryPlayer", {{"PlayerIndex", 0}, {"SpawnPoint", "Course/Spawn/Start"}, {"ExtraSpawns", extra}}},
                {"Objectives", Json::array({{{"Instruction", "Land"}}})}};
  Json controller = {{"type", "LUD_GameController"},
                     {"StartLevel", 1},
                     {"Players", Json::array({{{"PlayerObject", "Soldier"}, {"PlayerControls", "UI/Controls"}}})},
                     {"Levels", Json::array({level})},
                     {"GameWinDelay", 0.5},
                     {"GameLooseDelay", 0.5}};
  Json ui = {{"name", "UI"},
             {"children", Json::array({{{"name", "Controls"}, {"components", Json::array({{{"type", "CanvasGroup"}}})}},
                                       {{"name", "JumpButton"},
                                        {"components", Json::array({{{"type", "CanvasGroup"}}})}}})}};
  Json ground = {{"name", "Ground"},
                 {"tag", "Plane"},
                 {"position", {0, -50.5, 0}},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"size", {100, 1, 100}}}})}};
  return {{"objects", Json::array({{{"name", "GameController"}, {"tag", "GameController"}, {"components", Json::array({{{"type", "CourseScore"}}, controller})}},
                                   {{"name", "Camera"}, {"components", Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}})}},
                                   ui,
                                   {{"name", "Course"}, {"children", Json::array({{{"name", "Spawn"}, {"children", spawns}}})}},
                                   ground,
                                   Soldier(constraints)})}};
}

class CourseTest : public testing_support::PhysicsTest {
 protected:
  using GameManager = TolvarInteractive::Ludora::GameController::GameManager;

  // Builds the scene and runs its first frame (the controller places the soldier).
  void Build(const Json& scene = Scene()) {
    WriteResource("Test/SoldierAnimator", AnimatorController().dump());
    WriteResource("Test/Ragdoll", RagdollTemplate().dump());
    bool ok = engine::BuildScene(scene, world->activeScene(), "course test scene");
    if (!ok)
      for (const auto& e : Errors()) ADD_FAILURE() << e;
    soldier_ = Find("Soldier");
    Frame();
  }

  GameManager& gm() { return GameManager::Instance(); }
  engine::GameObject* Find(std::string_view path) { return world->activeScene().Find(path); }
  engine::GameObject* SoldierObject() { return soldier_.get(); }
  PlayerHandle* Handle() { return SoldierObject()->GetComponent<PlayerHandle>(); }
  engine::Rigidbody* SoldierBody() { return SoldierObject()->GetComponent<engine::Rigidbody>(); }
  anim::Animator* Anim() { return SoldierObject()->GetComponent<anim::Animator>(); }
  LUD_GameController* Controller() { return Find("GameController")->GetComponent<LUD_GameController>(); }
  sound::AudioSource* Channel() { return Find("Camera")->GetComponent<sound::AudioSource>(); }
  ui::CanvasGroup* JumpGroup() { return Find("UI/JumpButton")->GetComponent<ui::CanvasGroup>(); }
  engine::Collider* SoldierCollider(const char* child = nullptr) {
    engine::GameObject* o = child ? SoldierObject()->Find(child) : SoldierObject();
    return o->GetComponent<engine::Collider>();
  }

  // An obstacle's trigger, 1 x 0.5 x 0.5, tagged as the course's obstacles are.
  engine::GameObject* Obstacle(const char* name, Vec3 at) {
    engine::GameObject* o = Object(name, at);
    o->SetTag("obst");
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = {1, 0.5f, 0.5f};
    box->isTrigger = true;
    return o;
  }

  // Places the soldier, dynamic, at `at` with rotation `q` (its rotation stays frozen).
  void Place(Vec3 at, Quat q) {
    SoldierObject()->SetPositionAndRotation(at, q);
    SoldierBody()->isKinematic = false;
    engine::Physics::SyncTransforms();
  }

  engine::Ref<engine::GameObject> soldier_;

  // Ragdoll copies that stand on their own in the scene.
  int LooseRagdolls() {
    int n = 0;
    for (auto& r : world->activeScene().roots()) n += r->alive() && r->name() == "TestRagdoll";
    return n;
  }
};

}  // namespace course_test
