#include <gtest/gtest.h>

#include <cmath>

#include "app/ScreenshotMoment.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/course/LandingGrade.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"

namespace {

using app::MomentWatch;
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
  const double took = Until(watch, 5);
  EXPECT_GE(took, 1.9);
  EXPECT_LE(took, 2.1);
}

}  // namespace
