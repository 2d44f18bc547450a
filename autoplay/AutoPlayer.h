// The scripted player: plays the gameplay scene through the same virtual buttons a person
// uses, from what it sees of the character (lean, height, velocity) and of the course
// ahead. It closes the briefing, jumps when the jump button is offered (leaning back for
// the push the gap needs), keeps the character upright for landings and tilts it back
// onto trampolines for a long throw; after a loss it retries, and a win ends its session
// (or, asked to go on, leads to the next level).
//
// It lives on an object of its own that survives scene loads (Install), so one player
// follows the session across checkpoint restarts and levels.
#pragma once

#include "engine/Component.h"
#include "gameplay/course/Trajectory.h"

class LUD_GameController;
class PlayerHandle;
namespace engine {
class Rigidbody;
}

class AutoPlayer : public engine::Component {
  ENGINE_COMPONENT(AutoPlayer)
 public:
  // Real seconds a person would take to tap through a panel.
  float TapDelay = 0.75f;
  // After a win, go on to the next level; otherwise the session ends at the level's panel.
  bool GoOn = false;
  // Every FailEvery-th attempt at a level is lost on purpose (the spin held through the
  // flight), as a struggling player would; 0: never.
  int FailEvery = 0;

  // Makes the process's scripted player (once).
  static AutoPlayer* Install();

  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("TapDelay", TapDelay);
    v("GoOn", GoOn);
    v("FailEvery", FailEvery);
  }

  // The throws a trampoline can give: what to lean to at touchdown, and the flip to hold.
  struct ThrowChoice {
    float pitch = 0;  // radians about x at touchdown (negative: top towards -z)
    int flip = 0;     // -1: back flip recorded, +1: front flip, 0: either
    engine::Vec3 impulse{0, 0, 0};
    // What the bed does besides: the share of the speed along the course that survives
    // the touchdown, and the speed the landing itself adds (measured on the course).
    float keep = 1;
    engine::Vec3 extra{0, 0, 0};
  };

 private:
  enum class Phase { Waiting, Crouching, Flying };

  bool HandlePanels(LUD_GameController& gc);
  void Plan(engine::GameObject& character);
  void Crouch(engine::GameObject& character, PlayerHandle& handle, engine::Rigidbody& body);
  void Fly(engine::GameObject& character, LUD_GameController& gc, engine::Rigidbody& body);
  // Holds the button that turns the pitch towards `target` (radians) by the time `left`.
  void Steer(float pitch, float spin, float target, float left);
  void Hold(const char* button, bool held);
  void ReleaseAll();

  Phase phase_ = Phase::Waiting;
  float crouchTime_ = 0;
  const engine::GameObject* from_ = nullptr;  // what the jump starts from
  engine::Ref<engine::GameObject> target_;    // the piece it goes for
  float targetZ_ = 0;                         // that piece's middle along the course
  bool finalApproach_ = false;  // about to meet a trampoline: steering is over
  int flip_ = 0;                // the flip that trampoline should read
  // The throw last chosen and the touchdown it was chosen for: a flight's touchdown barely
  // moves from frame to frame, and the choice with it.
  struct ChosenThrow {
    const engine::GameObject* piece = nullptr;
    engine::Vec3 point{0, 0, 0};
    float speed = 0;  // along the course at touchdown
    float pitch = 0;
    int flip = 0;
  } chosen_;
  double panelSince_ = -1;
  int attempts_ = 0;  // attempts at levels ended so far (won or lost)
  bool holdJump_ = false, holdBack_ = false, holdFront_ = false;
  engine::Ref<engine::GameObject> character_;
};
