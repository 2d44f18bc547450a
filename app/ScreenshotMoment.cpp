#include "app/ScreenshotMoment.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "fader/ScreenFader.h"
#include "gameplay/course/AimGuide.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/course/FlightRing.h"
#include "gameplay/course/LandingGrade.h"
#include "gameplay/course/TrampolineManager.h"
#include "gameplay/replay/GhostRunner.h"
#include "gameplay/replay/ReplayViewing.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "input/VirtualInput.h"
#include "menus/LUD_StoreManager.h"
#include "native/Alerts.h"
#include "physics/Rigidbody.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace app {

namespace {

struct Named {
  ScreenshotMoment moment;
  std::string_view name;
};
constexpr Named kMoments[] = {
    {ScreenshotMoment::MainMenu, "menu"},
    {ScreenshotMoment::Flip, "flip"},
    {ScreenshotMoment::LevelComplete, "level-complete"},
    {ScreenshotMoment::Landing, "landing"},
    {ScreenshotMoment::Crash, "crash"},
    {ScreenshotMoment::RingGreen, "ring-green"},
    {ScreenshotMoment::Sag, "sag"},
    {ScreenshotMoment::Aim, "aim"},
    {ScreenshotMoment::ResetConfirm, "reset-confirm"},
    {ScreenshotMoment::Store, "store"},
    {ScreenshotMoment::LevelSelect, "level-select"},
    {ScreenshotMoment::Replay, "replay"},
    {ScreenshotMoment::Ghost, "ghost"},
};

// The menu's own fade is over and nothing covers it (no alert: the scripted player answers them).
constexpr double kMenuSettledSeconds = 0.4;
// The panel's stars have come and its coins (time reward and bonus lines) have counted up.
constexpr double kPanelCountedSeconds = 2.4;
// Upside down enough to read as a flip at a glance.
constexpr float kFlipDegrees = 110;
// The grade's words have begun to rise and are not yet fading.
constexpr double kGradeRisingSeconds = 0.2;
// The camera has pushed in on the ragdoll; the slow motion is still on.
constexpr double kPushedInSeconds = 0.4;
// Clear of the deck he left, so the ring reads against the sky.
constexpr double kRingInAirSeconds = 0.3;
// The guide has settled on the band leaned into.
constexpr double kAimSettledSeconds = 0.15;

bool FaderClear() {
  const fader::ScreenFader* fader = fader::ScreenFader::Find();
  return !fader || (!fader->busy() && fader->alpha() == 0);
}

LUD_GameController* Controller() {
  if (engine::World::Get().activeScene().name() != "GamePlay") return nullptr;
  return TolvarInteractive::Ludora::GameController::GameManager::Instance().GC.get();
}

// The thumb of the flip and crash pictures: the scripted player keeps the soldier upright,
// so this one jumps off the deck and holds the back spin in the air, on buttons of its own.
constexpr const char* kThumb = "screenshot";

// The soldier when he is in play, else null.
engine::GameObject* Soldier() {
  const LUD_GameController* gc = Controller();
  engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
  return soldier && soldier->activeInHierarchy() ? soldier : nullptr;
}

// Jumps off every deck and holds the back spin in the air; true while he is in the air.
bool JumpAndSpin(int& jumpFrames) {
  using input::VirtualInput;
  // The level's briefing first, closed as a player closes it.
  LUD_GameController* gc = Controller();
  if (gc && TolvarInteractive::Ludora::GameController::IsShown(gc->Interface.LevelBrief)) {
    gc->HideLevelBrief();
    return false;
  }
  const engine::GameObject* soldier = Soldier();
  const CourseFeel* feel = CourseFeel::Find();
  if (!soldier || !feel) return false;
  const auto* body = soldier->GetComponent<engine::Rigidbody>();
  if (!feel->flying()) {
    VirtualInput::Release(course::kRotateBackButton, kThumb);
    // On the deck: a press, and a release some frames later (the jump fires on release).
    if (body && body->isKinematic && jumpFrames == 0) {
      VirtualInput::Press(course::kJumpButton, kThumb);
      jumpFrames = 1;
    } else if (jumpFrames > 0 && ++jumpFrames > 6) {
      VirtualInput::Release(course::kJumpButton, kThumb);
      jumpFrames = 0;
    }
    return false;
  }
  VirtualInput::Release(course::kJumpButton, kThumb);
  jumpFrames = 0;
  VirtualInput::Press(course::kRotateBackButton, kThumb);
  return true;
}

bool SoldierFlipping(int& jumpFrames) {
  return JumpAndSpin(jumpFrames) && std::fabs(course::PitchDegreesSigned(*Soldier())) >= kFlipDegrees;
}

// The spin held to the end makes a bad landing, and the ragdoll takes the soldier's place.
bool CrashSlowMotion(int& jumpFrames) {
  JumpAndSpin(jumpFrames);
  const CourseFeel* feel = CourseFeel::Find();
  const LUD_GameController* gc = Controller();
  return feel && feel->slowMotion() && gc && gc->MainPlayer.get() && !Soldier();
}

// Holds the jump on the first deck and leans back until the guide shows a pushed hop.
bool AimShown() {
  using input::VirtualInput;
  LUD_GameController* gc = Controller();
  if (gc && TolvarInteractive::Ludora::GameController::IsShown(gc->Interface.LevelBrief)) {
    gc->HideLevelBrief();
    return false;
  }
  if (!Soldier()) return false;
  VirtualInput::Press(course::kJumpButton, kThumb);
  const AimGuide* guide = engine::FindObjectOfType<AimGuide>();
  if (!guide || !guide->shown()) return false;
  const bool pushed = guide->band() != AimGuide::Band::Up;
  if (pushed)
    VirtualInput::Release(course::kRotateBackButton, kThumb);
  else
    VirtualInput::Press(course::kRotateBackButton, kThumb);
  return pushed;
}

bool GradeShown() {
  const CourseFeel* feel = CourseFeel::Find();
  const ui::Text* text = feel ? feel->GradeText.get() : nullptr;
  return text && text->gameObject().activeInHierarchy() && !feel->grade().empty();
}

bool RingGreen() {
  const CourseFeel* feel = CourseFeel::Find();
  const FlightRing* ring = feel ? feel->Ring.get() : nullptr;
  return ring && Soldier() && feel->flying() && ring->shown() && ring->green();
}

// The dent of the mat the soldier is over; 0 when he is over none.
float DentUnderSoldier() {
  const engine::GameObject* soldier = Soldier();
  if (!soldier) return 0;
  for (const TrampolineManager* mat : engine::FindObjectsOfType<TrampolineManager>())
    if (mat->Covers(soldier->position())) return mat->Dent();
  return 0;
}

// The side camera has followed the soldier in the air for a moment of the slow motion.
constexpr double kSideCameraSeconds = 0.3;
bool SideCameraOn() {
  const replay::ReplayViewing* v = replay::ReplayViewing::Find();
  const CourseFeel* feel = CourseFeel::Find();
  return v && v->sideCamera() && feel && feel->flying();
}

// The ghost and the live soldier both clear of the deck, apart enough to see both.
constexpr double kGhostInAirSeconds = 0.25;
bool GhostBeside() {
  const replay::GhostRunner* runner = replay::GhostRunner::Find();
  const engine::GameObject* ghost = runner ? runner->ghost() : nullptr;
  const engine::GameObject* soldier = Soldier();
  const CourseFeel* feel = CourseFeel::Find();
  if (!ghost || !ghost->activeInHierarchy() || !soldier || !feel || !feel->flying()) return false;
  const float apart = glm::length(ghost->position() - soldier->position());
  return apart > 0.6f && apart < 4.0f;
}

bool LevelCompleteShown() {
  const LUD_GameController* gc = Controller();
  const engine::GameObject* panel = gc ? gc->Interface.LevelComplete.get() : nullptr;
  return panel && panel->activeInHierarchy() && FaderClear();
}

bool MenuSettled(const char* scene) {
  return engine::World::Get().activeScene().name() == scene && FaderClear();
}

// The main menu, with a first start's question answered "Not now"; then the button at
// `path` tapped once. True while what it opened is up.
bool MenuButtonTapped(const char* path, bool& tapped) {
  if (!MenuSettled("MainMenu")) return false;
  if (!tapped) {
    if (native::Alerts::Current()) {
      native::Alerts::Press(native::AlertButton::Cancel);
      return false;
    }
    engine::GameObject* o = engine::World::Get().activeScene().Find(path);
    if (auto* b = o ? o->GetComponent<ui::Button>() : nullptr) b->Press();
    tapped = true;
  }
  return true;
}

bool ResetQuestionShown(bool& tapped) {
  return MenuButtonTapped("Canvas/Tools/ResetButton", tapped) && native::Alerts::Current() &&
         native::Alerts::Current()->actionText == "Erase";
}

bool StoreShown(bool& tapped) {
  if (!MenuButtonTapped("Canvas/StoreButton", tapped)) return false;
  const LUD_StoreManager* store = LUD_StoreManager::Instance().get();
  return store && store->StorePanel.get() && store->StorePanel->activeInHierarchy();
}

}  // namespace

bool ParseScreenshotMoment(std::string_view name, ScreenshotMoment& out) {
  for (const Named& m : kMoments)
    if (m.name == name) {
      out = m.moment;
      return true;
    }
  return false;
}

std::string ScreenshotMomentNames() {
  std::string names;
  for (const Named& m : kMoments) names.append(names.empty() ? "" : ", ").append(m.name);
  return names;
}

bool SagWatch::Next(float dent) {
  const float step = dent - last_;
  const bool slowed = lastStep_ > 0 && step < kSlowing * lastStep_;
  last_ = dent;
  lastStep_ = step;
  return slowed && dent >= kVisibleDent;
}

std::string_view ScreenshotMomentName(ScreenshotMoment moment) {
  for (const Named& m : kMoments)
    if (m.moment == moment) return m.name;
  return "none";
}

bool MomentWatch::HeldFor(bool shown, double seconds) {
  const double now = engine::World::Get().unscaledTime();
  if (!shown) {
    since_ = -1;
    return false;
  }
  if (since_ < 0) since_ = now;
  return now - since_ >= seconds;
}

bool MomentWatch::Reached() {
  switch (moment_) {
    case ScreenshotMoment::None: return false;
    case ScreenshotMoment::MainMenu:
      return HeldFor(engine::World::Get().activeScene().name() == "MainMenu" && FaderClear() && !native::Alerts::Current(),
                     kMenuSettledSeconds);
    case ScreenshotMoment::Flip: return SoldierFlipping(jumpFrames_);
    case ScreenshotMoment::LevelComplete: return HeldFor(LevelCompleteShown(), kPanelCountedSeconds);
    case ScreenshotMoment::Landing: return HeldFor(GradeShown(), kGradeRisingSeconds);
    case ScreenshotMoment::Crash: return HeldFor(CrashSlowMotion(jumpFrames_), kPushedInSeconds);
    case ScreenshotMoment::RingGreen: return HeldFor(RingGreen(), kRingInAirSeconds);
    case ScreenshotMoment::Sag: return sag_.Next(DentUnderSoldier());
    case ScreenshotMoment::Aim: return HeldFor(AimShown(), kAimSettledSeconds);
    case ScreenshotMoment::ResetConfirm: return HeldFor(ResetQuestionShown(tapped_), kMenuSettledSeconds);
    case ScreenshotMoment::Store: return HeldFor(StoreShown(tapped_), kMenuSettledSeconds);
    case ScreenshotMoment::LevelSelect:
      return HeldFor(MenuSettled("LevelSelection") && !native::Alerts::Current(), kMenuSettledSeconds);
    case ScreenshotMoment::Replay: return HeldFor(SideCameraOn(), kSideCameraSeconds);
    case ScreenshotMoment::Ghost: return HeldFor(GhostBeside(), kGhostInAirSeconds);
  }
  return false;
}

}  // namespace app
