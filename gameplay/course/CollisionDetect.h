// The landing judge of a solid surface: on a landing surface (tagged "Plane") an upright
// landing counts and restarts the level at the next checkpoint a second later, any other
// loses; on a trampoline (tagged "tramp") the character is thrown back up according to
// its tilt and the flip it performed.
//
// Sounds go to CameraAudio, or, when the designers left it empty (a level template cannot
// point into the scene), to the character's own camera channel.
#pragma once

#include "anim/Animator.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/LUD_GameController.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"

class CollisionDetect : public engine::Component {
  ENGINE_COMPONENT(CollisionDetect)
 public:
  bool collided = false;
  engine::Ref<engine::GameObject> ColObj;
  engine::Ref<PlayerHandle> PlayerScriptRef;
  engine::Ref<anim::Animator> PlayerAnim;
  engine::Ref<LUD_GameController> ControllerIns;
  engine::Ref<sound::AudioSource> CameraAudio;
  sound::AudioClipPtr TrampJump;
  sound::AudioClipPtr LandingSound;

  // A landing with lean t counts when -window < t < window; the rules' window is 25.
  static constexpr float kLandingWindow = 25;
  static bool CountsAsLanding(float t, float window = kLandingWindow) { return t > -window && t < window; }
  // The window of the level being played (its designers may widen it), else the rules'.
  static float LandingWindow(LUD_GameController* controller);
  // A trampoline throws (rather than fails) a character with x Euler angle e and lean t.
  static bool TrampolineAccepts(float e, float t);
  // Whether that throw is the long one along the course: accepted, the last spin a back
  // flip, and the lean outside the counted window.
  static bool GivesLongThrow(float e, float t, bool backFlip) {
    return backFlip && TrampolineAccepts(e, t) && !CountsAsLanding(t);
  }
  // The impulse of a trampoline throw; clears the flip flag it used. Zero when neither
  // flip is recorded (or there is no controller) and the character is not upright.
  static engine::Vec3 TrampolineImpulse(float t, LUD_GameController* controller);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  template <class V>
  void VisitFields(V& v) {
    v("collided", collided);
    v("ColObj", ColObj);
    v("PlayerScriptRef", PlayerScriptRef);
    v("PlayerAnim", PlayerAnim);
    v("ControllerIns", ControllerIns);
    v("CameraAudio", CameraAudio);
    v("TrampJump", TrampJump);
    v("LandingSound", LandingSound);
  }

 private:
  void Land(engine::GameObject& character);
  void Throw(engine::GameObject& character);
  sound::AudioSource* Channel() const;
  engine::Routine RestartAfterLanding();
  engine::Routine EndThrowPose();
};
