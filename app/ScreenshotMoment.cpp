#include "app/ScreenshotMoment.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "fader/ScreenFader.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/course/LandingGrade.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"
#include "native/Alerts.h"
#include "physics/Rigidbody.h"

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
};

// The menu's own fade is over and nothing covers it (no alert: the scripted player answers them).
constexpr double kMenuSettledSeconds = 0.4;
// The panel's stars have come and its coins have counted up.
constexpr double kPanelCountedSeconds = 2.0;
// Upside down enough to read as a flip at a glance.
constexpr float kFlipDegrees = 110;

bool FaderClear() {
  const fader::ScreenFader* fader = fader::ScreenFader::Find();
  return !fader || (!fader->busy() && fader->alpha() == 0);
}

LUD_GameController* Controller() {
  if (engine::World::Get().activeScene().name() != "GamePlay") return nullptr;
  return TolvarInteractive::Ludora::GameController::GameManager::Instance().GC.get();
}

// The thumb of the flip picture: the scripted player keeps the soldier upright, so this
// one jumps off the deck and holds the back spin in the air, on buttons of its own.
constexpr const char* kThumb = "screenshot";

bool SoldierFlipping(int& jumpFrames) {
  using input::VirtualInput;
  const LUD_GameController* gc = Controller();
  const engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
  const CourseFeel* feel = CourseFeel::Find();
  if (!soldier || !soldier->activeInHierarchy() || !feel) return false;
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
  return std::fabs(course::PitchDegreesSigned(*soldier)) >= kFlipDegrees;
}

bool LevelCompleteShown() {
  const LUD_GameController* gc = Controller();
  const engine::GameObject* panel = gc ? gc->Interface.LevelComplete.get() : nullptr;
  return panel && panel->activeInHierarchy() && FaderClear();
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
  }
  return false;
}

}  // namespace app
