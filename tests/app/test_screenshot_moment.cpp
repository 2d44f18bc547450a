#include <gtest/gtest.h>

#include "gameplay/course/AimGuide.h"
#include "gameplay/course/CourseButtons.h"
#include "input/VirtualInput.h"

#include <cctype>
#include <cmath>
#include <ostream>
#include <vector>

#include "app/ScreenshotMoment.h"
#include "menus/LUD_StoreManager.h"
#include "native/Alerts.h"
#include "engine/Time.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/AimGuide.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/course/FlightRing.h"
#include "gameplay/course/LandingGrade.h"
#include "gameplay/course/TrampolineManager.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"

namespace {

using app::MomentWatch;
using app::SagWatch;
using app::ScreenshotMoment;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

class ScreenshotMomentTest : public testing_support::WorldTest {
 protected:
  // The shipped gameplay scene at `level`, as the level selection starts it.
  LUD_GameController* OpenLevel(int level) {
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    Frames(2);
    return GameManager::Instance().GC.get();
  }
  // Frames until `watch` is reached; the seconds it took, or -1 past `limit`.
  double Until(MomentWatch& watch, double limit) {
    const double from = world->unscaledTime();
    while (world->unscaledTime() - from < limit) {
      Frame();
      if (watch.Reached()) return world->unscaledTime() - from;
    }
    return -1;
  }
};

// The frame a dent sequence is taken at (-1: none).
struct SagCase {
  const char* what;
  std::vector<float> dents;
  int frame;
};
void PrintTo(const SagCase& c, std::ostream* os) { *os << c.what; }
class SagWatchTest : public testing::TestWithParam<SagCase> {};

TEST_P(SagWatchTest, TakesTheFrameTheVisibleDentStopsDeepeningQuickly) {
  SagWatch watch;
  int taken = -1;
  for (size_t i = 0; i < GetParam().dents.size() && taken < 0; ++i)
    if (watch.Next(GetParam().dents[i])) taken = static_cast<int>(i);
  EXPECT_EQ(taken, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Dents, SagWatchTest,
    testing::Values(
        // As level 2's trampoline dents under the scripted player's landing.
        SagCase{"a bounce is taken at its deepest", {0, 0.023f, 0.059f, 0.089f, 0.119f, 0.14f, 0.144f, 0.133f}, 6},
        SagCase{"a steady deepening waits for the slowing", {0, 0.04f, 0.09f, 0.15f, 0.22f, 0.25f}, 5},
        SagCase{"a press of two frames is taken at its turn", {0, 0.1f, 0.25f, 0.2f}, 3},
        SagCase{"a wobble too shallow to see is passed over", {0, 0.03f, 0.01f, 0.05f, 0.12f, 0.16f, 0.17f}, 6},
        SagCase{"a dent too shallow to see is never taken", {0, 0.03f, 0.07f, 0.079f, 0.05f, 0}, -1},
        SagCase{"a flat mat is not taken", {0, 0, 0, 0}, -1}),
    [](const testing::TestParamInfo<SagCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Nobody else at the buttons: the flip picture's run jumps and spins by itself, and the
// moment is the soldier upside down in the air.
TEST_F(ScreenshotMomentTest, TheFlipRunMakesItsOwnFlip) {
  LUD_GameController* gc = OpenLevel(2);
  ASSERT_NE(gc, nullptr);
  MomentWatch watch(ScreenshotMoment::Flip);
  ASSERT_GE(Until(watch, 10), 0) << "no flip within 10 s";
  const engine::GameObject* soldier = gc->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  EXPECT_TRUE(CourseFeel::Find()->flying());
  EXPECT_GE(std::fabs(course::PitchDegreesSigned(*soldier)), 110.0f);
}

// The level-complete picture waits for the panel's stars and coins, and not for a panel
// still hidden.
TEST_F(ScreenshotMomentTest, TheLevelCompleteMomentWaitsForThePanelToCountUp) {
  LUD_GameController* gc = OpenLevel(2);
  ASSERT_NE(gc, nullptr);
  MomentWatch watch(ScreenshotMoment::LevelComplete);
  EXPECT_LT(Until(watch, 1), 0);
  gc->Interface.LevelComplete->SetActive(true);
  // The time reward and the bonus lines finish counting 2.2 s after the panel opens.
  const double took = Until(watch, 5);
  EXPECT_GE(took, 2.2);
  EXPECT_LE(took, 2.5);
}

// The menu pictures' moments make their own tap once the main menu has settled.
TEST_F(ScreenshotMomentTest, TheMenuMomentsTapTheirButtonAndWaitForWhatItOpens) {
  TolvarInteractive::Ludora::GameController::GameManager::Instance().InitializeGame();
  world->LoadScene("MainMenu");
  MomentWatch reset(ScreenshotMoment::ResetConfirm);
  ASSERT_GE(Until(reset, 5), 0);
  ASSERT_NE(native::Alerts::Current(), nullptr);
  EXPECT_EQ(native::Alerts::Current()->title, "Erase all progress?");
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Cancel));
  MomentWatch store(ScreenshotMoment::Store);
  ASSERT_GE(Until(store, 5), 0);
  EXPECT_TRUE(LUD_StoreManager::Instance()->StorePanel->activeInHierarchy());
}

// The moments of the evidence pictures, from runs of the shipped scene on the manual
// clock: the scripted player's own play for the landing, the ring and the sag; the
// crash run's own thumb for the crash.
class PlayedMomentTest : public ScreenshotMomentTest {
 protected:
  LUD_GameController* Played(int level) {
    AutoPlayer::Install();
    return OpenLevel(level);
  }
};

TEST_F(PlayedMomentTest, TheLandingMomentShowsTheGradeAtTheSoldier) {
  ASSERT_NE(Played(1), nullptr);
  MomentWatch watch(ScreenshotMoment::Landing);
  ASSERT_GE(Until(watch, 30), 0) << "no graded landing within 30 s";
  const CourseFeel* feel = CourseFeel::Find();
  EXPECT_TRUE(feel->GradeText->gameObject().activeInHierarchy());
  EXPECT_TRUE(feel->grade().starts_with("PERFECT") || feel->grade().starts_with("GOOD")) << feel->grade();
}

TEST_F(PlayedMomentTest, TheRingMomentIsInTheAirInsideTheLandingWindow) {
  ASSERT_NE(Played(1), nullptr);
  MomentWatch watch(ScreenshotMoment::RingGreen);
  ASSERT_GE(Until(watch, 30), 0) << "the ring was not green for long within 30 s";
  const CourseFeel* feel = CourseFeel::Find();
  EXPECT_TRUE(feel->flying());
  EXPECT_TRUE(feel->Ring->shown());
  EXPECT_TRUE(feel->Ring->green());
}

// Level 2's trampoline (the first), pressed in by the scripted player's landing on it.
TEST_F(PlayedMomentTest, TheSagMomentFindsTheMatPressedInUnderTheSoldier) {
  ASSERT_NE(Played(2), nullptr);
  MomentWatch watch(ScreenshotMoment::Sag);
  ASSERT_GE(Until(watch, 40), 0) << "no sag within 40 s";
  // The level's checkpoint has restarted it by now: the controller is the new scene's.
  const engine::GameObject* soldier = GameManager::Instance().GC->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  const TrampolineManager* under = nullptr;
  for (const TrampolineManager* mat : engine::FindObjectsOfType<TrampolineManager>())
    if (mat->Covers(soldier->position())) under = mat;
  ASSERT_NE(under, nullptr) << "the soldier is over no mat";
  EXPECT_GE(under->Dent(), SagWatch::kVisibleDent);
  // Still on the mat, not thrown high yet.
  EXPECT_LT(soldier->position().y - under->gameObject().position().y, 1.0f);
}

// The crash run spins into a bad landing by itself; the moment waits for the push-in.
TEST_F(ScreenshotMomentTest, TheCrashMomentIsTheRagdollInSlowMotion) {
  ASSERT_NE(OpenLevel(2), nullptr);
  MomentWatch watch(ScreenshotMoment::Crash);
  ASSERT_GE(Until(watch, 20), 0) << "no crash within 20 s";
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(CourseFeel::Find()->slowMotion());
  EXPECT_LT(engine::Time::timeScale(), 1.0f);
  ASSERT_NE(gc->MainPlayer.get(), nullptr);
  EXPECT_FALSE(gc->MainPlayer->activeInHierarchy()) << "the ragdoll has not taken the soldier's place";
}

// The aim run holds the jump on level 1's first deck and leans back into a push.
TEST_F(ScreenshotMomentTest, TheAimMomentShowsTheGuideWhileTheJumpIsHeld) {
  ASSERT_NE(OpenLevel(1), nullptr);
  MomentWatch watch(ScreenshotMoment::Aim);
  ASSERT_GE(Until(watch, 10), 0) << "no aim within 10 s";
  const AimGuide* guide = engine::FindObjectOfType<AimGuide>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->shown());
  EXPECT_NE(guide->band(), AimGuide::Band::Up);
  EXPECT_TRUE(input::VirtualInput::GetButton(course::kJumpButton));
}

}  // namespace
