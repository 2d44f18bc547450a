/*
 * Turns the course's events into words, sounds, dust, slow motion and scale animations. Handlers
 * subscribed in Awake play the one-shot effects and note a start time; the Update helpers work out
 * the running effects from that time and set it to -1 when they are over. The words and the slow
 * motion run on real time, the squash and the pulse on game time, so these slow down with the
 * game. The flight ring and the flip total are read each frame from CourseEvents and LevelRun.
 */
#include "gameplay/course/CourseFeel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/CourseCamera.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/DustBurst.h"
#include "gameplay/session/LevelRun.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;

namespace {

// Where the words stand: above the soldier's head.
constexpr float kAboveHead = 2.2f;
// The piece's child that pulses on a landing.
constexpr const char* kTarget = "Target";

// Empty lines are skipped, so a flight with front flips only leaves no blank line where the back
// flips would stand.
void Join(std::string& words, const std::string& line) {
  if (line.empty()) return;
  if (!words.empty()) words += "\n";
  words += line;
}

// Screenshots and tests ask for the scene's feel: no search each time. The world keeps the
// latest to wake.
struct LatestFeel {
  engine::Ref<CourseFeel> ref;
};

}  // namespace

CourseFeel* CourseFeel::Find() {
  const engine::World* world = engine::World::Current();
  // FindState is asked so that a mere query works without a world or before any feel has woken;
  // the answer is then null.
  const LatestFeel* latest = world ? world->FindState<LatestFeel>() : nullptr;
  return latest ? latest->ref.get() : nullptr;
}

void CourseFeel::Awake() {
  engine::World::Get().State<LatestFeel>().ref = this;
  course::CourseEvents& events = course::CourseEvents::Get();
  events.landed.Add(this, &CourseFeel::Landed);
  events.thrown.Add(this, &CourseFeel::Thrown);
  events.crashed.Add(this, &CourseFeel::Crashed);
}

void CourseFeel::OnDestroy() {
  engine::World* world = engine::World::Current();
  // GetSystem, not CourseEvents::Get, which would need a current world and add the system if it
  // were absent during teardown.
  course::CourseEvents* events = world ? world->GetSystem<course::CourseEvents>() : nullptr;
  if (!events) return;
  events->landed.Remove(this, &CourseFeel::Landed);
  events->thrown.Remove(this, &CourseFeel::Thrown);
  events->crashed.Remove(this, &CourseFeel::Crashed);
}

bool CourseFeel::flying() const { return course::CourseEvents::Get().flying(); }

float CourseFeel::SlowMotionAt(float elapsed) const {
  if (elapsed >= SlowMotionSeconds) return 1;
  // The last third eases back to normal speed. With 0.9 s and a scale of 0.3 the game holds 0.3
  // until 0.6 s, reaches 0.65 at 0.75 s and 1 at 0.9 s. A duration of 0 has already returned 1
  // above.
  const float ease = SlowMotionSeconds / 3;
  const float start = SlowMotionSeconds - ease;
  if (elapsed <= start || ease <= 0) return SlowMotionScale;
  return SlowMotionScale + (1 - SlowMotionScale) * (elapsed - start) / ease;
}

std::string CourseFeel::FlipLines(const course::FlightTurns& turns) {
  std::string words;
  if (!turns.flew) return words;
  // One sound for the whole flight, however many turns it had.
  if (turns.back + turns.front > 0) course::PlayOnce(Audio.get(), FlipSound);
  Join(words, course::FlipWords(turns.back, true));
  Join(words, course::FlipWords(turns.front, false));
  return words;
}

void CourseFeel::Landed(const course::Landing& landing) {
  engine::GameObject& character = landing.character;
  if (landing.grade == course::LandingGrade::Perfect) course::PlayOnce(Audio.get(), PerfectSound);
  std::string words = course::GradeWord(landing.grade);
  Join(words, FlipLines(landing.turns));
  ShowGrade(words, character);
  if (FlightRing* ring = Ring.get()) ring->Hide();
  Dust(character.position(), DustColor);
  if (engine::GameObject* target = landing.surface.Find(kTarget)) {
    // A pulse already running ends where it began before the next starts.
    if (engine::GameObject* old = pulsed_.get()) old->SetLocalScale(pulseScale_);
    pulsed_ = target;
    // Read after the reset above: a second landing on the same piece in mid-pulse would otherwise
    // store the grown size as the resting one.
    pulseScale_ = target->localScale();
    pulseSince_ = engine::Time::time();
  }
  // CollisionDetect::Land plays its own sound and passes false here, so its landings are not heard
  // twice.
  if (landing.restingPlatform)
    if (const auto* player = character.GetComponent<PlayerHandle>())
      course::PlayOnce(player->CamerAudio.get(), LandingSound);
}

void CourseFeel::Thrown(const course::Throw& thrown) {
  engine::GameObject& character = thrown.character;
  const std::string words = FlipLines(thrown.turns);
  // A throw without flips leaves the words of the last landing standing, since empty words would
  // hide them.
  if (!words.empty()) ShowGrade(words, character);
  if (character.childCount() > 0) {
    // Only the first child is squashed; the character's own object, which carries the rigidbody,
    // keeps its scale.
    squashed_ = character.child(0);
    squashSince_ = engine::Time::time();
  }
}

void CourseFeel::Crashed(const course::Crash& crash) {
  engine::GameObject& ragdoll = crash.ragdoll;
  if (FlightRing* ring = Ring.get()) ring->Hide();
  slowSince_ = engine::Time::unscaledTime();
  // The value is remembered so that UpdateSlowMotion can tell its own time scale from one set by
  // others.
  slowSet_ = SlowMotionAt(0);
  engine::Time::SetTimeScale(slowSet_);
  // The body the camera pushes in on: the ragdoll's first body part, else the ragdoll.
  engine::GameObject* body = &ragdoll;
  for (int i = 0; i < ragdoll.childCount(); ++i)
    if (ragdoll.child(i)->GetComponent<engine::Rigidbody>()) {
      body = ragdoll.child(i);
      break;
    }
  if (CourseCamera* camera = Camera.get()) {
    camera->PushIn(body, PushIn);
    camera->Shake(ShakeStrength, ShakeSeconds);
  }
  Dust(ragdoll.position(), CrashDustColor);
}

void CourseFeel::ShowGrade(const std::string& words, const engine::GameObject& at) {
  shownGrade_ = words;
  gradeAt_ = at.position() + engine::Vec3(0, kAboveHead, 0);
  gradeSince_ = engine::Time::unscaledTime();
  if (ui::Text* text = GradeText.get()) {
    text->text = words;
    text->gameObject().SetActive(!words.empty());
  }
  // Places the words at once, so they do not show for a frame where the previous ones ended.
  UpdateGrade();
}

void CourseFeel::Dust(const engine::Vec3& at, engine::Color color) {
  // The count rises before it is used, so the first burst does not pass 0 and the following ones
  // pass different numbers.
  DustBurst::Spawn(at, color, DustCount, 0x9e3779b9u * ++bursts_);
}

void CourseFeel::Update() {
  UpdateFlight();
  UpdateGrade();
  UpdateSlowMotion();
  UpdateSquashAndPulse();
  UpdateFlipsText();
}

void CourseFeel::UpdateFlight() {
  const course::CourseEvents& events = course::CourseEvents::Get();
  engine::GameObject* character = events.flyer();
  FlightRing* ring = Ring.get();
  if (!ring) return;
  if (!character || !character->activeInHierarchy() || !events.flying()) {
    ring->Hide();
    return;
  }
  // Held in place again: the rules end the flight this frame, if they have not yet.
  if (const auto* body = character->GetComponent<engine::Rigidbody>();
      body && (body->isKinematic || body->constraints == engine::RigidbodyConstraints::FreezeAll)) {
    ring->Hide();
    return;
  }
  ring->Show(*character, events.InWindow());
}

void CourseFeel::UpdateGrade() {
  ui::Text* text = GradeText.get();
  if (gradeSince_ < 0 || !text) return;
  const float elapsed = static_cast<float>(engine::Time::unscaledTime() - gradeSince_);
  if (elapsed >= GradeSeconds) {
    gradeSince_ = -1;
    text->gameObject().SetActive(false);
    return;
  }
  const render::Camera* camera = render::Camera::main();
  auto* rect = text->gameObject().GetComponent<ui::RectTransform>();
  if (!camera || !rect) return;
  const engine::Vec2 screen = render::RenderSystem::Get().screenSize();
  const auto p = camera->WorldToScreenPoint(gradeAt_, screen);
  // Without a screen point the words keep their last place and colour, while their time runs on.
  if (!p) return;
  const ui::Canvas* canvas = text->gameObject().root()->GetComponent<ui::Canvas>();
  const float scale = canvas ? canvas->ScaleFor(screen) : 1;
  const float share = elapsed / GradeSeconds;
  // The point is in pixels and the position in canvas units: at a scale of 2, pixel 400 becomes
  // 200. GradeRise is applied after the division, so it is in canvas units too.
  rect->anchoredPosition = {p->x / scale, p->y / scale - GradeRise * share};
  // Fades out over the last third.
  text->color.a = std::clamp(3 * (1 - share), 0.0f, 1.0f);
}

void CourseFeel::UpdateSlowMotion() {
  if (slowSince_ < 0) return;
  // Someone else set the time scale meanwhile (a pause, a panel): theirs stands.
  if (engine::Time::timeScale() != slowSet_) {
    // The effect is given up for good and does not resume after a pause, so restoring normal speed
    // is then up to whoever changed the scale.
    slowSince_ = -1;
    return;
  }
  const float elapsed = static_cast<float>(engine::Time::unscaledTime() - slowSince_);
  slowSet_ = SlowMotionAt(elapsed);
  engine::Time::SetTimeScale(slowSet_);
  // By now SlowMotionAt has returned 1, so normal speed is set before the effect ends.
  if (elapsed >= SlowMotionSeconds) slowSince_ = -1;
}

void CourseFeel::UpdateSquashAndPulse() {
  const double now = engine::Time::time();
  if (engine::GameObject* model = squashed_.get(); model && squashSince_ >= 0) {
    // A duration of 0 counts as finished, which avoids the division and restores the scale at
    // once.
    const float share = SquashSeconds > 0 ? static_cast<float>(now - squashSince_) / SquashSeconds : 1;
    if (share >= 1) {
      // The model goes back to 1 and not to a stored scale, so it is expected to rest at 1.
      model->SetLocalScale({1, 1, 1});
      squashSince_ = -1;
    } else {
      // Squashed at once, springing back with a small overshoot.
      const float k = SquashDepth * std::cos(share * 1.5f * std::numbers::pi_v<float>) * (1 - share);
      // With a depth of 0.2 the model starts at height 0.8 and width 1.1, passes its normal shape
      // at a third of the time and is about 1.07 high at two thirds, before it settles at 1.
      model->SetLocalScale({1 + 0.5f * k, 1 - k, 1 + 0.5f * k});
    }
  }
  if (engine::GameObject* target = pulsed_.get(); target && pulseSince_ >= 0) {
    const float share = PulseSeconds > 0 ? static_cast<float>(now - pulseSince_) / PulseSeconds : 1;
    if (share >= 1) {
      target->SetLocalScale(pulseScale_);
      pulseSince_ = -1;
    } else {
      // Half a sine wave: full growth at half the time and none at either end, so there is no
      // jump. The height stays as it was.
      const float grow = 1 + PulseGrowth * std::sin(share * std::numbers::pi_v<float>);
      target->SetLocalScale({pulseScale_.x * grow, pulseScale_.y, pulseScale_.z * grow});
    }
  }
}

void CourseFeel::UpdateFlipsText() {
  ui::Text* text = FlipsText.get();
  const int flips = LevelRun::Current().Flips;
  // The text is written only when the total has changed, not every frame.
  if (!text || flips == shownFlips_) return;
  shownFlips_ = flips;
  std::string line = FlipsFormat;
  // Only the first {n} is replaced: "Flips: {n}" with 4 flips becomes "Flips: 4". A format without
  // it is shown as it stands.
  if (const size_t at = line.find("{n}"); at != std::string::npos) line.replace(at, 3, std::to_string(flips));
  text->text = line;
}
