/*
 * Judges a collision by the tags of the two objects and hands it to Land or Throw. Both store the
 * character's PlayerHandle first, because a rejected touch crashes through it and Channel falls
 * back on its audio source. An accepted landing freezes the body, lets Update turn it upright and
 * reloads the level from a coroutine; an accepted throw pulses an animator flag and adds an
 * impulse chosen from the lean and the flip flags.
 */
#include "gameplay/course/CollisionDetect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/session/GameManager.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

using TolvarInteractive::Ludora::GameController::GameManager;

bool CollisionDetect::TrampolineAccepts(float e, float t) {
  // Angles are expected as 0 to 360, so a tilt of -20 arrives as 340 and passes, while anything
  // between 80 and 270 fails.
  const bool pitchOk = (e >= 0 && e <= 80) || (e >= 270 && e <= 360);
  return pitchOk && t > -90 && t < 80;
}

engine::Vec3 CollisionDetect::TrampolineImpulse(float t, LUD_GameController* controller) {
  // A nearly upright throw goes straight up and returns before the flip flags are read, so they
  // stay set.
  if (t > -10 && t < 10) return {0, 18, 0};
  engine::Vec3 impulse{0, 0, 0};
  if (!controller) return impulse;
  // The two flips add up: with both flags set and a lean of 30 the impulse is (0, 40, -4).
  if (controller->BackFlipCheck) {
    controller->BackFlipCheck = false;
    impulse += (t > -25 && t < 25) ? engine::Vec3(0, 20, -0.5f) : engine::Vec3(0, 20, -4);
  }
  if (controller->FrontFlipCheck) {
    controller->FrontFlipCheck = false;
    impulse += engine::Vec3(0, 20, 0);
  }
  return impulse;
}

float CollisionDetect::LandingWindow(LUD_GameController* controller) {
  const LUD_GameController::LevelData* level = controller ? controller->ClockLevel() : nullptr;
  if (!level) return kLandingWindow;
  const float window = level->LandingWindow;
  // Nothing would count at 0 or less, every crash past a right angle.
  if (window > 0 && window <= 90) return window;
  static float warned = 0;  // once per bad value: the ring asks every frame
  if (window != warned) {
    warned = window;
    engine::Log::Warning("LandingWindow " + course::FormatNumber(window) + " is not a lean from 0 to 90; 25 holds");
  }
  return kLandingWindow;
}

void CollisionDetect::Start() {
  if (engine::GameObject* holder = engine::FindWithTag("GameController"))
    ControllerIns = holder->GetComponent<LUD_GameController>();
}

void CollisionDetect::Update() {
  if (!collided) return;
  engine::GameObject* character = ColObj.get();
  if (!character) {
    collided = false;
    return;
  }
  // Each frame closes a share of the turn that is left, about 4 percent at a step of 0.02 s, so it
  // slows down towards upright.
  const engine::Quat q = engine::LerpQuat(character->rotation(), engine::kIdentityQuat, 2 * engine::Time::deltaTime());
  character->SetRotation(q);
  if (character->rotation().x == 0) collided = false;
}

void CollisionDetect::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other) return;
  // The root is judged, as the tagged object may be a child while the handle, animator and
  // rigidbody are looked up on the root.
  if (other->CompareTag("soldier") && gameObject().CompareTag("Plane")) Land(*other->root());
  // The landing may have ended the character; the throw then has nobody to throw.
  if (other->alive() && other->activeInHierarchy() && other->CompareTag("Player") &&
      gameObject().CompareTag("tramp"))
    Throw(*other);
}

void CollisionDetect::Land(engine::GameObject& character) {
  PlayerScriptRef = character.GetComponent<PlayerHandle>();
  const float t = course::Lean(character);
  // Both ends are excluded: with a window of 25, a lean of 24.9 lands and 25 crashes.
  if (!CountsAsLanding(t, LandingWindow(ControllerIns.get()))) {
    if (PlayerHandle* player = PlayerScriptRef.get()) player->Crash(CrashKind::BadLanding);
    return;
  }
  collided = true;
  ColObj = &character;
  course::SetBool(character.GetComponent<anim::Animator>(), "land", true);
  // Besides holding him until the reload, FreezeAll is what CourseEvents::TrackFlight and
  // CourseFeel::UpdateFlight read as the end of a flight.
  if (auto* rb = character.GetComponent<engine::Rigidbody>()) rb->constraints = engine::RigidbodyConstraints::FreezeAll;
  course::PlayOnce(Channel(), LandingSound);
  course::CourseEvents::Get().RaiseLanded(character, gameObject(), false);
  StartCoroutine(RestartAfterLanding());
}

void CollisionDetect::Throw(engine::GameObject& character) {
  PlayerScriptRef = character.GetComponent<PlayerHandle>();
  const float e = course::PitchDegrees(character);
  const float t = course::Lean(character);
  if (!TrampolineAccepts(e, t)) {
    if (PlayerHandle* player = PlayerScriptRef.get()) player->Crash(CrashKind::BadLanding);
    return;
  }
  PlayerAnim = character.GetComponent<anim::Animator>();
  course::SetBool(PlayerAnim.get(), "trmpjmp", true);
  StartCoroutine(EndThrowPose());
  course::PlayOnce(Channel(), TrampJump);
  course::CourseEvents::Get().RaiseThrown(character, &gameObject());
  const engine::Vec3 impulse = TrampolineImpulse(t, ControllerIns.get());
  // With a lean of 10 or more either way and no flip recorded, the pose, the sound and the event
  // have already happened, but no force is added.
  if (impulse == engine::Vec3(0, 0, 0)) return;
  if (auto* rb = character.GetComponent<engine::Rigidbody>()) rb->AddForce(impulse, engine::ForceMode::Impulse);
}

// The fallback needs PlayerScriptRef, so it must be set before this is called. The result is null
// when neither source exists.
sound::AudioSource* CollisionDetect::Channel() const {
  if (sound::AudioSource* own = CameraAudio.get()) return own;
  if (PlayerHandle* player = PlayerScriptRef.get()) return player->CamerAudio.get();
  return nullptr;
}

engine::Routine CollisionDetect::RestartAfterLanding() {
  co_await engine::WaitForSeconds(1.0);
  // Looked up after the wait, so the reload goes to the controller registered at that moment and
  // not to the one found in Start.
  if (LUD_GameController* gc = GameManager::Instance().GC.get())
    gc->LoadThisLevel();
  else
    engine::Log::Error("CollisionDetect: no gameplay controller to restart the level");
}

engine::Routine CollisionDetect::EndThrowPose() {
  // Clearing the flag this soon makes it a short pulse and not a lasting state.
  co_await engine::WaitForSeconds(0.01);
  course::SetBool(PlayerAnim.get(), "trmpjmp", false);
}
