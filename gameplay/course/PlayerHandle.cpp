/*
 * Turns button input into forces and torques on the character's body and turns crashes into the
 * loss of the level. Each Update handles the jump press and release, then the rotate buttons, then
 * idle damping, and last the check for a character left standing with no jump offered. Failures
 * from triggers, platforms and that check meet in Fail, where a shield may absorb the crash before
 * the ragdoll takes over. OneTimeCheck lets the level be lost through here only once.
 */
#include "gameplay/course/PlayerHandle.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/LevelFailCheck.h"
#include "gameplay/course/Shield.h"
#include "gameplay/session/GameManager.h"
#include "input/VirtualInput.h"
#include "physics/Collider.h"

using input::VirtualInput;
using TolvarInteractive::Ludora::GameController::GameManager;

int32_t LossReasons::For(CrashKind kind) const {
  switch (kind) {
    case CrashKind::BadLanding: return BadLanding;
    case CrashKind::Ground: return Ground;
    case CrashKind::Obstacle: return Obstacle;
    case CrashKind::FellOff: return FellOff;
  }
  // Reached only by a value that is none of the enumerators.
  return 0;
}

float PlayerHandle::DampedSpin(float spin, float damping, float dt) {
  if (damping <= 0 || dt <= 0) return spin;
  // Exponential decay makes the result independent of the frame rate: damping 2 over 0.5 s keeps
  // e^-1, about 37 percent, whether it is taken in one step or in ten.
  return spin * std::exp(-damping * dt);
}

float PlayerHandle::JumpPush(float a) {
  if (a > -40 && a < -20) return -50;
  if (a > -60 && a < -40) return -100;
  return 0;
}

void PlayerHandle::Start() {
  PlayerRb = gameObject().GetComponent<engine::Rigidbody>();
  if (engine::GameObject* holder = engine::FindWithTag("GameController"))
    ControllerIns = holder->GetComponent<LUD_GameController>();
}

void PlayerHandle::Update() {
  if (VirtualInput::GetButtonDown(course::kJumpButton)) {
    // The body is freed on the press, since the force that Jump adds on release would have no
    // effect on a kinematic one.
    if (engine::Rigidbody* rb = PlayerRb.get()) rb->isKinematic = false;
    course::SetBool(PlayerAnimator.get(), "flipsit", true);
  }
  if (VirtualInput::GetButtonUp(course::kJumpButton)) Jump();

  // Front is handled last, so with both held the front flip is the one recorded.
  if (VirtualInput::GetButton(course::kRotateBackButton)) Spin(-RotateSpeed, true);
  if (VirtualInput::GetButtonUp(course::kRotateBackButton)) course::SetBool(PlayerAnimator.get(), "flip", false);
  if (VirtualInput::GetButton(course::kRotateFrontButton)) Spin(RotateSpeed, false);
  if (VirtualInput::GetButtonUp(course::kRotateFrontButton)) course::SetBool(PlayerAnimator.get(), "flip", false);
  // Damping waits until neither button is held, so it does not work against the torque from Spin.
  if (!VirtualInput::GetButton(course::kRotateBackButton) && !VirtualInput::GetButton(course::kRotateFrontButton))
    DampIdleSpin();
  ActWhenStuck();
}

void PlayerHandle::ActWhenStuck() {
  // Slower than this (metres, radians a second) counts as standing still.
  constexpr float kStill = 0.05f;
  // A lean past this (as the landing rules measure it) is lying, not standing.
  constexpr float kLying = 45;
  engine::Rigidbody* rb = PlayerRb.get();
  ui::CanvasGroup* jump = JumpCanvas.get();
  using TolvarInteractive::Shared::GameState;
  const GameState state = GameManager::Instance().CurrentGameState;
  const bool playing = state != GameState::GamePaused && state != GameState::GameLoose && state != GameState::GameWin;
  // A jump group that is already interactable means the player can act, and a kinematic body is
  // being held for its next jump; neither counts as waiting.
  const bool waiting = StillJumpDelay > 0 && rb && jump && !rb->isKinematic && !jump->interactable && playing;
  if (!waiting || glm::length(rb->velocity()) > kStill || glm::length(rb->angularVelocity()) > kStill) {
    // Movement or a changed condition restarts the count, so the delay must pass in one unbroken
    // stretch: with StillJumpDelay 2, a nudge after 1.9 s means two more seconds.
    stillFor_ = 0;
    return;
  }
  stillFor_ += engine::Time::deltaTime();
  if (stillFor_ < StillJumpDelay) return;
  // Cleared before acting, so that if a shield absorbs the crash below, the next one needs a full
  // delay again.
  stillFor_ = 0;
  if (std::abs(course::Lean(gameObject())) > kLying) {
    Crash(CrashKind::BadLanding);
    return;
  }
  engine::Log::Info("Jump offered where the character stands");
  course::ShowControls(jump, true);
}

void PlayerHandle::DampIdleSpin() {
  engine::Rigidbody* rb = PlayerRb.get();
  if (!rb || rb->isKinematic || IdleAngularDamping <= 0) return;
  const engine::Vec3 w = rb->angularVelocity();
  // Only the x component, the axis Spin turns about, is damped; y and z pass through unchanged.
  rb->SetAngularVelocity({DampedSpin(w.x, IdleAngularDamping, engine::Time::deltaTime()), w.y, w.z});
}

void PlayerHandle::Jump() {
  course::ShowControls(JumpCanvas.get(), false);
  const float push = JumpPush(course::JumpLean(gameObject()));
  // A continuous force for one physics step: dv = force x step / mass.
  if (engine::Rigidbody* rb = PlayerRb.get()) rb->AddForce({0, JumpSpeed, push}, engine::ForceMode::Force);
  course::SetBool(PlayerAnimator.get(), "jump", true);
  // The jump sound plays for the first jump only, until something sets JumpSoundCheck again.
  if (JumpSoundCheck) {
    JumpSoundCheck = false;
    course::PlayOnce(CamerAudio.get(), AudioClip);
  }
  course::CourseEvents::Get().RaiseJumped(gameObject());
}

void PlayerHandle::Spin(float torque, bool back) {
  if (LUD_GameController* gc = ControllerIns.get()) {
    // The two flags are written as opposites, so the controller sees one direction at a time, the
    // latest one spun.
    gc->BackFlipCheck = back;
    gc->FrontFlipCheck = !back;
  }
  course::SetBool(PlayerAnimator.get(), "flip", true);
  if (engine::Rigidbody* rb = PlayerRb.get()) rb->AddTorque({torque, 0, 0}, engine::ForceMode::Force);
}

// With a null kind the crash event goes out as BadLanding, while the loss reason stays 0 whatever
// Reasons holds.
void PlayerHandle::PlaneCollideCall() { Fail(0, nullptr); }

void PlayerHandle::Crash(CrashKind kind) {
  // The kind is replaced before use, so the loss reason and the crash event agree: ground met
  // while flying() is false counts as FellOff in both.
  if (kind == CrashKind::Ground && !course::CourseEvents::Get().flying()) kind = CrashKind::FellOff;
  Fail(Reasons.For(kind), &kind);
}

void PlayerHandle::Fail(int32_t reason, const CrashKind* kind) {
  // A shield from the store takes one crash per try.
  if (OneTimeCheck && Shield::TakesCrash(*this)) return;
  engine::GameObject& self = gameObject();
  engine::GameObject* under = self.childCount() > 0 ? self.child(0) : &self;
  engine::GameObject* copy = engine::Instantiate(Ragdoll, under);
  if (!copy || !OneTimeCheck) return;
  OneTimeCheck = false;
  // The ragdoll must be detached before the character is deactivated, because as a descendant it
  // would be switched off too.
  copy->SetParent(nullptr, true);
  copy->SetPosition(self.position());
  self.SetActive(false);
  course::PlayOnce(CamerAudio.get(), FailJump);
  course::CourseEvents::Get().RaiseCrashed(*copy, kind ? *kind : CrashKind::BadLanding);
  GameManager::Instance().GameLoose(reason);
}

void PlayerHandle::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& o = other.gameObject();
  // The ground carries the ground's failure check; every other "Plane" is a deck met
  // head first.
  if (o.CompareTag("obst"))
    Crash(CrashKind::Obstacle);
  else if (o.CompareTag("Plane"))
    Crash(o.GetComponent<LevelFailCheck>() ? CrashKind::Ground : CrashKind::BadLanding);
}
