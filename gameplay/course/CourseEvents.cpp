/*
 * Each Raise function updates the figures first and invokes its event last, so a subscriber finds
 * the level run already up to date. A jump or a throw opens a flight through Begin, TrackFlight
 * feeds it the pitch, and a landing, a throw or a crash closes it. Only a landing and a throw
 * credit the turns, through TakeTurns; a crash, or a flyer held in place, ends the flight without
 * them.
 */
#include "gameplay/course/CourseEvents.h"

#include <numbers>

#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/CourseAhead.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LevelRun.h"
#include "physics/Rigidbody.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;

namespace course {

namespace {
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
float PitchRadians(const engine::GameObject& o) { return PitchDegreesSigned(o) / kDegrees; }
}  // namespace

void CourseEvents::Begin(engine::GameObject& character, const engine::GameObject* from) {
  flyer_ = &character;
  flips_.Begin(PitchRadians(character));
  float middle = 0;
  engine::GameObject* next = NextPiece(character, from, &middle);
  engine::GameObject* root = nullptr;
  // Decided once as the flight starts; InWindow relies on it until the next flight or the end of
  // the scene.
  towardsTrampoline_ = next && Classify(*next, &root) == PieceKind::Trampoline;
}

FlightTurns CourseEvents::TakeTurns() {
  FlightTurns turns;
  if (!flips_.flying()) return turns;
  // The counts are read before End closes the flight, which also keeps a second call from
  // crediting them again.
  turns = {true, flips_.BackFlips(), flips_.FrontFlips()};
  LevelRun::Current().Flipped(turns.back + turns.front);
  flips_.End();
  return turns;
}

void CourseEvents::RaiseJumped(engine::GameObject& character) {
  Begin(character, nullptr);
  jumped.Invoke(character);
}

void CourseEvents::RaiseLanded(engine::GameObject& character, engine::GameObject& surface, bool restingPlatform) {
  const float pitch = PitchDegreesSigned(character);
  const LandingGrade grade = GradeLanding(pitch, true);
  LevelRun::Current().Landed(grade == LandingGrade::Perfect);
  const FlightTurns turns = TakeTurns();
  landed.Invoke({character, surface, pitch, grade, turns, restingPlatform});
}

void CourseEvents::RaiseThrown(engine::GameObject& character, const engine::GameObject* from) {
  // The old flight's turns must be taken before Begin starts the counter afresh for the new one.
  const FlightTurns turns = TakeTurns();
  Begin(character, from);
  thrown.Invoke({character, from, turns});
}

void CourseEvents::RaiseCrashed(engine::GameObject& ragdoll, CrashKind cause) {
  flips_.End();
  LevelRun::Current().Fell();
  crashed.Invoke({ragdoll, cause});
}

void CourseEvents::TrackFlight() {
  engine::GameObject* character = flyer_.get();
  if (!character || !character->activeInHierarchy() || !flips_.flying()) return;
  if (const auto* body = character->GetComponent<engine::Rigidbody>();
      body && (body->isKinematic || body->constraints == engine::RigidbodyConstraints::FreezeAll)) {
    flips_.End();
    return;
  }
  flips_.Track(PitchRadians(*character));
}

bool CourseEvents::InWindow() const {
  const engine::GameObject* character = flyer_.get();
  if (!character) return false;
  const float lean = Lean(*character);
  LUD_GameController* gc = GameManager::Instance().GC.get();
  // The two targets want opposite leans: 30 degrees after a back flip is right for a trampoline
  // but fails the default landing window of 25.
  if (towardsTrampoline_) return CollisionDetect::GivesLongThrow(PitchDegrees(*character), lean, gc && gc->BackFlipCheck);
  return CollisionDetect::CountsAsLanding(lean, CollisionDetect::LandingWindow(gc));
}

void CourseEvents::OnSceneUnloaded() {
  flips_.End();
  flyer_ = {};
  towardsTrampoline_ = false;
}

}  // namespace course
