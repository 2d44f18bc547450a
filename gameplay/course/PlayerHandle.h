// The soldier's controller: reads the three virtual buttons, launches the character when
// "Jump" is released (pushed along z by how far it leans), spins it about x while a
// rotate button is held, and ends the level with a ragdoll when it touches the ground
// plane or an obstacle.
//
// The character's root object carries this component, its rigid body and its animator;
// its first child holds the model, under which the ragdoll is first made.
#pragma once

#include <cstdint>

#include "anim/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Methods.h"
#include "engine/SceneFile.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Rigidbody.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/CanvasGroup.h"

// How the character came to grief; each kind reports its own loss reason. The ground met
// in a jump's flight missed the piece aimed at; met without one (sliding or tipping off a
// deck) it is a fall off the deck.
enum class CrashKind { BadLanding, Ground, Obstacle, FellOff };

// The loss reason (an index into the gameplay controller's Reasons) that the course
// reports for each kind of crash. All 0 by default: the reason the clock also uses.
struct LossReasons {
  int32_t BadLanding = 0;
  int32_t Ground = 0;
  int32_t Obstacle = 0;
  int32_t FellOff = 0;

  int32_t For(CrashKind kind) const;

  template <class V>
  void VisitFields(V& v) {
    v("BadLanding", BadLanding);
    v("Ground", Ground);
    v("Obstacle", Obstacle);
    v("FellOff", FellOff);
  }
};

class PlayerHandle : public engine::Component {
  ENGINE_COMPONENT(PlayerHandle)
 public:
  engine::Ref<engine::Rigidbody> PlayerRb;
  float JumpSpeed = 0;
  float RotateSpeed = 0;
  engine::TemplateRef Ragdoll;
  bool OneTimeCheck = true;
  engine::Ref<anim::Animator> PlayerAnimator;
  engine::Ref<LUD_GameController> ControllerIns;
  engine::Ref<ui::CanvasGroup> JumpCanvas;
  bool JumpSoundCheck = true;
  engine::Ref<sound::AudioSource> CamerAudio;
  sound::AudioClipPtr AudioClip;
  sound::AudioClipPtr FailJump;
  // Designer values beyond the rules: the loss reasons of the crash kinds, and how
  // strongly the body's spin dies away (per second) while no spin button is held, so a
  // short tap cannot turn into a fatal spin. 0 leaves the spin to the physics alone.
  LossReasons Reasons;
  float IdleAngularDamping = 0;
  // Seconds the character may stand still, off every piece that offers a jump, before the
  // course acts: an upright character gets the jump offered where he stands, one lying
  // crooked fails as a bad landing. Without it, a landing just past a pad (on the deck behind
  // it) leaves the player with no button until the clock runs out. 0 leaves him there.
  float StillJumpDelay = 0;

  // The push along z for a lean value a: -50 in (-40, -20), -100 in (-60, -40), else 0.
  static float JumpPush(float a);

  // The failure of the character: the ragdoll takes its place and the level is lost
  // (with reason 0, as a designer binding calls it).
  void PlaneCollideCall();
  // The same failure, reported with the reason of its kind.
  void Crash(CrashKind kind);
  // The spin rate left after `dt` seconds of idle damping `damping` (per second).
  static float DampedSpin(float spin, float damping, float dt);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void VisitFields(V& v) {
    v("PlayerRb", PlayerRb);
    v("JumpSpeed", JumpSpeed);
    v("RotateSpeed", RotateSpeed);
    v("Ragdoll", Ragdoll);
    v("OneTimeCheck", OneTimeCheck);
    v("PlayerAnimator", PlayerAnimator);
    v("ControllerIns", ControllerIns);
    v("JumpCanvas", JumpCanvas);
    v("JumpSoundCheck", JumpSoundCheck);
    v("CamerAudio", CamerAudio);
    v("AudioClip", AudioClip);
    v("FailJump", FailJump);
    v("Reasons", Reasons);
    v("IdleAngularDamping", IdleAngularDamping);
    v("StillJumpDelay", StillJumpDelay);
  }
  static void VisitMethods(engine::MethodTable<PlayerHandle>& m) {
    m("PlaneCollideCall", &PlayerHandle::PlaneCollideCall);
  }

 private:
  void Jump();
  // Holds the flip the controller records and spins by `torque` about x.
  void Spin(float torque, bool back);
  void DampIdleSpin();
  void ActWhenStuck();
  float stillFor_ = 0;  // seconds he has stood still with no jump offered
  // The failure with `reason`; `kind` is null for the generic call.
  void Fail(int32_t reason, const CrashKind* kind);
};
