#include <gtest/gtest.h>

#include "SessionScene.h"
#include "audio/LUD_SFXController.h"
#include "engine/Time.h"
#include "sound/AudioSource.h"
#include "ui/Text.h"

using namespace session_test;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;

namespace {

// Level 1 with one open objective and a one-minute limit, no briefing: the clock runs
// from the first frame. Frames of a quarter second keep the scaled clock exact, and the
// half-second offset puts each one-second step clear of a tick.
class LevelClockTest : public SessionTest {
 protected:
  LUD_GameController* Start(int minutes, int seconds, GameMode mode = GameMode::LevelMode) {
    Json scene = BaseScene();
    Json& c = Controller(scene);
    c["EnableBriefing"] = false;
    c["EnableSurvivalBriefing"] = false;
    c["Levels"][0]["Objectives"].erase(1);
    c["Levels"][0]["Minutes"] = minutes;
    c["Levels"][0]["Seconds"] = seconds;
    c["SurvivalLevel"]["Minutes"] = minutes;
    c["SurvivalLevel"]["Seconds"] = seconds;
    c["ModeType"] = engine::ToName(mode);
    auto* gc = Build(WithSound(scene));
    Frames(2, 0.25);
    return gc;
  }
  void Second() { RunFor(1.0, 0.25); }
  ui::Text& timerText() { return *Find("UI/GameTimer/TimerText")->GetComponent<ui::Text>(); }
  sound::AudioSource& effects() { return *LUD_SFXController::Instance()->SFXAudioSource; }
  // Which effect the controller put on the channel since the channel was cleared.
  void ClearEffects() {
    effects().Stop();
    effects().SetClip(nullptr);
  }
  bool CountDownPlayed() { return effects().clip() == LUD_SFXController::Instance()->CountDown; }
  static bool IsRed(const engine::Color& c) { return c.r == 1 && c.g == 0 && c.b == 0 && c.a == 1; }
};

TEST_F(LevelClockTest, OneMinuteLevelIsLostWithReasonZeroCountingDownInRedFromFifteen) {
  auto* gc = Start(1, 0);
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(LUD_SFXController::Instance());
  // The first tick comes with the level's start.
  EXPECT_EQ(gc->LevelTime, 59);
  EXPECT_EQ(timerText().text, "00:59");
  for (int left = 58; left >= 1; --left) {
    ClearEffects();
    Second();
    ASSERT_EQ(gc->LevelTime, left);
    EXPECT_EQ(timerText().text, LUD_GameController::FormatTime(0, left));
    const bool countingDown = left <= 15;
    EXPECT_EQ(IsRed(timerText().color), countingDown) << left;
    EXPECT_EQ(CountDownPlayed(), countingDown) << left;
  }
  EXPECT_EQ(gm().CurrentGameState, GameState::None);

  Second();
  EXPECT_EQ(gc->LevelTime, 0);
  EXPECT_EQ(timerText().text, "00:00");
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_EQ(effects().clip(), LUD_SFXController::Instance()->LevelFailed);
  EXPECT_TRUE(Shown("UI/ReasonPanel"));
  EXPECT_EQ(Find("UI/ReasonPanel/ReasonText")->GetComponent<ui::Text>()->text, "Time is up!");
  EXPECT_FALSE(gc->IsInvoking("GameTimer"));
  // The loss panel follows the loss delay (2 s here); the loss came half a second ago.
  RunFor(1.0, 0.25);
  EXPECT_FALSE(Shown("UI/LevelFailed"));
  RunFor(1.0, 0.25);
  EXPECT_TRUE(Shown("UI/LevelFailed"));
  EXPECT_EQ(gc->LevelTime, 0);
}

TEST_F(LevelClockTest, PauseTimerFreezesTheClockAndResumeTimerGoesOnFromTheSameValue) {
  auto* gc = Start(1, 30);
  ASSERT_NE(gc, nullptr);
  Second();
  ASSERT_EQ(gc->LevelTime, 88);
  gm().PauseTimer();
  for (int i = 0; i < 5; ++i) Second();
  EXPECT_EQ(gc->LevelTime, 88);
  EXPECT_EQ(timerText().text, "01:28");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);  // the game itself goes on
  gm().ResumeTimer();
  Second();
  EXPECT_EQ(gc->LevelTime, 87);
  EXPECT_EQ(timerText().text, "01:27");
}

TEST_F(LevelClockTest, PauseScreenHoldsTheClockUntilResumed) {
  auto* gc = Start(1, 0);
  ASSERT_NE(gc, nullptr);
  gc->PauseGame();
  EXPECT_TRUE(Shown("UI/PauseScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
  for (int i = 0; i < 3; ++i) Second();
  EXPECT_EQ(gc->LevelTime, 59);
  gc->ResumeGame();
  EXPECT_FALSE(Shown("UI/PauseScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Second();
  EXPECT_EQ(gc->LevelTime, 58);

  gc->OpenSettings();
  EXPECT_TRUE(Shown("UI/SettingsScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
  gc->CloseSettings();
  EXPECT_FALSE(Shown("UI/SettingsScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelClockTest, SurvivalTimeoutCompletesTheRoundAndTheClockStopsAtMinusOne) {
  // Three survival objectives: time running out completes the first, the clock goes on
  // once more to -1 and stays there.
  auto* gc = Start(0, 3, GameMode::SurvivalMode);
  ASSERT_NE(gc, nullptr);
  ASSERT_EQ(gm().Objectives, 3);
  Second();
  Second();
  EXPECT_EQ(gc->LevelTime, 0);
  EXPECT_EQ(gm().Objectives, 2);
  EXPECT_EQ(gc->CompletedObjectives, 1);
  EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);
  Second();
  EXPECT_EQ(gc->LevelTime, -1);
  EXPECT_EQ(gc->currentTime, "00:-01");
  Second();
  EXPECT_EQ(gc->LevelTime, -1);
  EXPECT_EQ(gm().Objectives, 2);
}

TEST_F(LevelClockTest, ClockWithoutOpenObjectivesStandsStill) {
  auto* gc = Start(1, 0);
  ASSERT_NE(gc, nullptr);
  gm().Objectives = 0;
  Second();
  EXPECT_EQ(gc->LevelTime, 59);
}

}  // namespace
