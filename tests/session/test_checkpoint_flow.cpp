// The shipped gameplay scene between hops: the checkpoint's reload hidden by a short flash,
// a lost try continued from the checkpoint it had reached (once, with that stretch's clock),
// and the clock standing while the briefing is read again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromptPlayer.h"
#include "engine/WorldFixture.h"
#include "fader/ScreenFader.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"

namespace {

using prompt_test::FindShown;
using prompt_test::JumpProbe;
using prompt_test::Settled;
using prompt_test::Tap;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

class CheckpointFlowTest : public testing_support::WorldTest {
 protected:
  double Now() const { return world->unscaledTime(); }
  GameManager& gm() { return GameManager::Instance(); }
  LUD_GameController* gc() { return gm().GC.get(); }

  // Level `level` from the level selection, its briefing closed.
  void StartLevel(int level) {
    gm().CurrentLevel = level;
    gm().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    Frames(2);
    ASSERT_NE(gc(), nullptr);
    gc()->HideLevelBrief();
    Frames(1);
  }
  // Runs frames until the fader is idle and clear (at most `seconds`).
  void Settle(double seconds = 3) {
    const double until = Now() + seconds;
    do Frame();
    while (!Settled() && Now() < until);
  }
  void CrashAndWaitForPanel() {
    ASSERT_NE(gc()->MainPlayer.get(), nullptr);
    gc()->MainPlayer->GetComponent<PlayerHandle>()->Crash(CrashKind::Ground);
    const double until = Now() + 3;
    while (!FindShown("LevelFailed") && Now() < until) Frame();
    ASSERT_NE(FindShown("LevelFailed"), nullptr) << "no failed panel";
  }
  engine::GameObject* ContinueButton() { return FindShown("ContinueButton"); }
};

TEST_F(CheckpointFlowTest, TheHopsReloadHidesBehindAFlashOfAtMostAThirdOfASecond) {
  StartLevel(1);
  fader::ScreenFader& fader = fader::ScreenFader::Get();
  const engine::Color usual = fader.color;
  const int sceneBefore = world->activeScene().handle();
  gc()->LoadThisLevel();
  const double from = Now();
  double coveredUntil = from;
  bool flashed = false;
  JumpProbe jump;
  while (Now() - from < 2 && !jump.launched()) {
    Frame();
    if (fader.alpha() > 0) {
      coveredUntil = Now();
      flashed = flashed || fader.coverColor().r > 0.9f;
    }
    if (world->activeScene().handle() != sceneBefore) jump.AfterFrame(Now());
  }
  EXPECT_NE(world->activeScene().handle(), sceneBefore) << "a hop is a reload";
  EXPECT_EQ(gm().ExtraSpawnCount, 1);
  EXPECT_TRUE(flashed) << "the cover is the flash's colour, not the menus' black";
  EXPECT_LE(coveredUntil - from, 0.3 + 1.0 / 60);
  ASSERT_TRUE(jump.launched());
  EXPECT_LE(jump.pressedAt() - from, 0.3 + 2.0 / 60);
  Settle();
  EXPECT_EQ(fader.color, usual) << "the menus keep their own cover";
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

TEST_F(CheckpointFlowTest, ALostTryContinuesOnceFromItsCheckpointWithThatStretchsClock) {
  StartLevel(2);
  // Lost on the first stretch: no checkpoint reached, nothing to continue from.
  CrashAndWaitForPanel();
  EXPECT_EQ(ContinueButton(), nullptr);
  gc()->LoadCurrentLevel();
  Settle();
  ASSERT_NE(gc(), nullptr);
  gc()->HideLevelBrief();

  gc()->LoadThisLevel();  // on to the first checkpoint
  Settle();
  ASSERT_EQ(gm().ExtraSpawnCount, 1);
  const int stretchClock = gc()->LevelTime;
  const engine::Vec3 checkpoint = gc()->MainPlayer->position();
  RunFor(4.2);  // the stretch takes a while before it goes wrong
  ASSERT_LE(gc()->LevelTime, stretchClock - 4);
  CrashAndWaitForPanel();
  ASSERT_TRUE(Tap(ContinueButton())) << "a checkpoint was reached: the panel offers to go on from it";
  Settle();
  ASSERT_NE(gc(), nullptr);
  EXPECT_EQ(gm().ExtraSpawnCount, 1);
  EXPECT_EQ(gc()->LevelTime, stretchClock);
  EXPECT_LT(glm::length(gc()->MainPlayer->position() - checkpoint), 0.5f);
  EXPECT_EQ(FindShown("LevelBrief"), nullptr) << "a continue goes straight on";

  // Once per try: the next loss offers only the retry, which starts a new try.
  CrashAndWaitForPanel();
  EXPECT_EQ(ContinueButton(), nullptr);
  gc()->LoadFromCheckpoint();  // not offered: nothing happens
  Frames(3);
  EXPECT_FALSE(gc()->StartLoadNextScene);
  ASSERT_TRUE(Tap(FindShown("RetryButton")));
  Settle();
  EXPECT_EQ(gm().ExtraSpawnCount, 0);
  EXPECT_EQ(gm().ContinuesUsed, 0);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

TEST_F(CheckpointFlowTest, TheClockStandsWhileTheBriefingIsReadAgain) {
  StartLevel(3);
  RunFor(1.5);
  ASSERT_TRUE(Tap(FindShown("HelpButton")));
  const int before = gc()->LevelTime;
  RunFor(5);
  EXPECT_EQ(gc()->LevelTime, before);
  ASSERT_TRUE(Tap(FindShown("PlayButton")));
  RunFor(2.5);
  EXPECT_LE(gc()->LevelTime, before - 2);
}

}  // namespace
