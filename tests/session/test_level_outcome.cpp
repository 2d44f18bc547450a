/*
 * Plays a level to its end, won or lost, and checks what follows: the panels and their delays, the
 * coins paid, the level unlocked and the time scale. A test edits the scene's JSON first, has
 * Start build it, then brings the outcome about through gm() with ObjectiveComplete or GameLoose.
 * Results are read from the controller, the scene's objects, the captured log and the shared
 * SaveData instance. Edits to the JSON and to the session fields have to come before Start,
 * because the controller sets itself up from them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "SessionScene.h"
#include "audio/LUD_SFXController.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace session_test;
using engine::LogLevel;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

namespace {

// Level 1 of the base scene: two objectives, a 1:30 clock, 10 coins for any share,
// win delay 1 s, loss delay 2 s; no briefing.
class LevelOutcomeTest : public SessionTest {
 protected:
  // Takes the scene by value, so turning the briefing off leaves the caller's copy alone. An open
  // briefing would hold the time scale near zero, and the delays that RunFor waits for would not
  // pass.
  LUD_GameController* Start(Json scene = BaseScene()) {
    Controller(scene)["EnableBriefing"] = false;
    return Build(scene);
  }
  // The path must name an object that has a Text component, as neither lookup is checked.
  std::string TextOf(std::string_view path) { return Find(path)->GetComponent<ui::Text>()->text; }
};

TEST_F(LevelOutcomeTest, ObjectivesRunInTurnAndTheLastOneWins) {
  auto* gc = Start();
  ASSERT_NE(gc, nullptr);
  // The first of two completions only moves the level on: the markers swap, the text changes and
  // the clock keeps running.
  gm().ObjectiveComplete();
  EXPECT_EQ(gc->CompletedObjectives, 1);
  EXPECT_EQ(gc->RemainingObjectives, 1);
  EXPECT_FALSE(Shown("Level1/Marker1"));
  EXPECT_TRUE(Shown("Level1/Marker2"));
  EXPECT_EQ(TextOf("UI/ObjectivePanel/ObjectiveText"), "Objective 2 of Level1");
  EXPECT_TRUE(gc->IsInvoking("GameTimer"));

  // The last completion pays at once and stops the clock, while the panel waits for the win delay.
  gm().ObjectiveComplete();
  EXPECT_EQ(gc->CompletedObjectives, 2);
  EXPECT_EQ(gc->RemainingObjectives, 0);
  EXPECT_FALSE(Shown("Level1/Marker2"));
  EXPECT_FALSE(gc->IsInvoking("GameTimer"));
  EXPECT_EQ(SaveData::Instance()->Coins, 10);
  EXPECT_EQ(TextOf("UI/RewardsPanel/CoinsText"), "10");
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Reward # 0-> 10 Coins"));
  EXPECT_NE(gm().CurrentGameState, GameState::GameWin);  // a win leaves the state alone
  EXPECT_FALSE(Shown("UI/LevelComplete"));
  // Passes the 1 s win delay by a tenth, so the panel is up but the time scale is still 1.
  RunFor(1.1);
  EXPECT_TRUE(Shown("UI/LevelComplete"));
  EXPECT_FALSE(Shown("UI/GameComplete"));
  EXPECT_TRUE(Shown("UI/RewardsPanel"));
  EXPECT_FALSE(Shown("UI/LevelFailed"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Now 1.7 s after the win. The slowdown comes later than the panel, so checking both at one
  // moment would miss that order.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
}

TEST_F(LevelOutcomeTest, ARewardOnTheLargestBalanceLeavesTheLargestBalance) {
  auto* gc = Start();
  ASSERT_NE(gc, nullptr);
  // Only 3 below the limit, so adding 10 in plain 32-bit arithmetic would overflow by 7; the sum
  // has to stop at the limit.
  SaveData::Instance()->Coins = std::numeric_limits<int32_t>::max() - 3;
  gm().ObjectiveComplete();
  gm().ObjectiveComplete();  // the win: 10 coins
  EXPECT_EQ(SaveData::Instance()->Coins, std::numeric_limits<int32_t>::max());
  // Saved as it is, and accepted by the next start.
  SaveData::Instance() = std::make_shared<SaveData>();
  // Drops earlier messages, so a reset reported before this point cannot fail the check below.
  engine::Log::ClearCaptured();
  // The instance was replaced by a fresh one, so the balance checked next can only come from the
  // saved data.
  LUD_SaveLoad::LoadProgress();
  EXPECT_FALSE(engine::Log::Contains("Resetting your progress"));
  EXPECT_EQ(SaveData::Instance()->Coins, std::numeric_limits<int32_t>::max());
}

TEST_F(LevelOutcomeTest, LossStillRunsTheCurrentObjectivesActionsAndShowsItsReason) {
  Json scene = BaseScene();
  // Completing objective 1 switches to the second character.
  Controller(scene)["Levels"][0]["Objectives"][0]["OnObjectiveComplete"] =
      Json::array({{{"target", "Hooks"}, {"component", "LUD_Demo"}, {"method", "SwitchPlayer"}, {"arg", 2}}});
  // The sound objects are added because the failure clip is read from the effects controller
  // below.
  auto* gc = Start(WithSound(scene));
  ASSERT_NE(gc, nullptr);
  // Reasons are indexed from 0, so 1 selects "Crashed!". The loss also counts the running
  // objective as completed, which is what fires the SwitchPlayer hook.
  gm().GameLoose(1);
  EXPECT_EQ(gc->CompletedObjectives, 1);
  EXPECT_EQ(gc->MainPlayer.get(), Find("Soldier2"));
  EXPECT_TRUE(Shown("UI/ReasonPanel"));
  EXPECT_EQ(TextOf("UI/ReasonPanel/ReasonText"), "Crashed!");
  EXPECT_EQ(Find("UI/ReasonPanel/ReasonIcon")->GetComponent<ui::Image>()->sprite, "Icons/Crash");
  EXPECT_EQ(LUD_SFXController::Instance()->SFXAudioSource->clip(), LUD_SFXController::Instance()->LevelFailed);
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
  EXPECT_EQ(SaveData::Instance()->Level, 1);  // nothing unlocked
  // 1.9 s and then 2.1 s bracket the 2 s loss delay from both sides.
  RunFor(1.9);
  EXPECT_FALSE(Shown("UI/LevelFailed"));
  RunFor(0.2);
  EXPECT_TRUE(Shown("UI/LevelFailed"));
  EXPECT_FALSE(Shown("UI/RewardsPanel"));
  EXPECT_FALSE(Shown("UI/LevelComplete"));
  RunFor(0.6);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
}

TEST_F(LevelOutcomeTest, UnknownReasonIsReportedAndTheLossGoesOn) {
  auto* gc = Start();
  ASSERT_NE(gc, nullptr);
  // An index with no reason behind it costs only the reason panel; the failed panel still follows
  // after its delay.
  gm().GameLoose(7);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Game over reason for index 7 does not exist !"));
  EXPECT_FALSE(Shown("UI/ReasonPanel"));
  RunFor(2.1);
  EXPECT_TRUE(Shown("UI/LevelFailed"));
}

TEST_F(LevelOutcomeTest, ReasonPanelStaysHiddenWhenReasonsAreOff) {
  Json scene = BaseScene();
  Controller(scene)["EnableReason"] = false;
  Start(scene);
  // Index 0 is a valid reason, so the hidden panel comes from the switch and not from a failed
  // lookup.
  gm().GameLoose(0);
  EXPECT_FALSE(Shown("UI/ReasonPanel"));
  EXPECT_FALSE(engine::Log::Contains(LogLevel::Error, "Game over reason for index 0 does not exist !"));
}

// The share of the 1:30 clock still left decides the amount; bounds are inclusive and
// the last matching tier wins.
struct RewardCase {
  // Seconds left of the 90; -1 stands for a clock that has run past zero.
  int levelTime;
  int expected;
  friend std::ostream& operator<<(std::ostream& os, const RewardCase& c) {
    return os << c.levelTime << " s left -> " << c.expected;
  }
};

class RewardShareTest : public LevelOutcomeTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardShareTest, AmountFollowsTheShareOfTimeLeft) {
  Json scene = BaseScene();
  // Neighbouring tiers share the bounds 40 and 70, so at exactly those shares the order of the
  // list decides the amount.
  Controller(scene)["Levels"][0]["LevelRewards"][0]["RewardConditions"] = Json::array({
      {{"MinMaxTime", {0, 40}}, {"RewardAmount", 25}},
      {{"MinMaxTime", {40, 70}}, {"RewardAmount", 50}},
      {{"MinMaxTime", {70, 100}}, {"RewardAmount", 100}},
  });
  auto* gc = Start(scene);
  ASSERT_NE(gc, nullptr);
  // A value that no tier pays, so a result of 7 shows that nothing matched.
  gc->reward = 7;  // what an earlier reward left behind
  // Set after Start, because the setup writes the level's full limit into this field.
  gc->LevelTime = GetParam().levelTime;
  EXPECT_EQ(gc->CalculateRewardAmount(0), GetParam().expected);
  // 63 of 90 has to reach 70: a share just below it would match only the middle tier and pay 50
  // instead of 100.
  EXPECT_NEAR(gc->TimePerct, 100.0f * GetParam().levelTime / 90.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shares, RewardShareTest,
                         testing::Values(RewardCase{90, 100},  // untouched clock: 100 %
                                         RewardCase{89, 100},  // 98.9 %, not rounded down to 0
                                         RewardCase{63, 100},  // 70 %: both upper tiers, the last wins
                                         RewardCase{45, 50},   // 50 %
                                         RewardCase{36, 50},   // 40 %: shared bound
                                         RewardCase{35, 25},   // 38.9 %
                                         RewardCase{1, 25},    // 1.1 %
                                         RewardCase{0, 25},    // 0 %
                                         RewardCase{-1, 7}),   // below every tier: the last amount stays
                         [](const auto& info) {
                           const RewardCase& c = info.param;
                           // Test names cannot hold a minus sign, so -1 becomes
                           // "LeftMinus1s_Pays7".
                           return "Left" + (c.levelTime < 0 ? "Minus" + std::to_string(-c.levelTime) : std::to_string(c.levelTime)) +
                                  "s_Pays" + std::to_string(c.expected);
                         });

TEST_F(LevelOutcomeTest, WithoutALimitTheShareIsFullAndAGapKeepsTheLastAmount) {
  Json scene = BaseScene();
  Json& level = Controller(scene)["Levels"][0];
  // With a limit of zero there is nothing to divide the time left by, so the share is expected to
  // be 100.
  level["EnableTimer"] = false;
  level["Minutes"] = 0;
  level["Seconds"] = 0;
  // The amount carries over from one entry to the next, so their order matters: the third entry
  // would pay 0 if it came first.
  level["LevelRewards"] = Json::array({
      {{"RewardType", "Coins"}, {"RewardConditions", {{{"MinMaxTime", {0, 50}}, {"RewardAmount", 30}}}}},
      {{"RewardType", "Other"}, {"RewardConditions", {{{"MinMaxTime", {90, 100}}, {"RewardAmount", 5}}}}},
      {{"RewardType", "Coins"}, {"RewardConditions", {{{"MinMaxTime", {0, 50}}, {"RewardAmount", 40}}}}},
  });
  auto* gc = Start(scene);
  ASSERT_NE(gc, nullptr);
  gm().ObjectiveComplete();
  gm().ObjectiveComplete();
  EXPECT_FLOAT_EQ(gc->TimePerct, 100.0f);
  // Reward 0 matches nothing (0), reward 1 gives 5 of "Other", reward 2 keeps that 5.
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Reward # 0-> 0 Coins"));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Reward # 1-> 5 Other"));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Info, "Reward # 2-> 5 Coins"));
  EXPECT_EQ(SaveData::Instance()->Coins, 5);  // "Other" is not counted as coins
  EXPECT_EQ(gc->Rewardamount, 5);
}

TEST_F(LevelOutcomeTest, LevelWithoutRewardsGivesNothingAndSaysSo) {
  Json scene = BaseScene();
  Controller(scene)["Levels"][0]["LevelRewards"] = Json::array();
  Start(scene);
  gm().ObjectiveComplete();
  gm().ObjectiveComplete();
  // Written with a small "rewards", this is the message of the win; the setup logs its own with a
  // capital "Rewards".
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "No rewards have been defined in the inspector !"));
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
  EXPECT_EQ(SaveData::Instance()->Level, 2);  // still unlocked
}

// The saved progress rises only when the level won is the furthest one reached.
struct UnlockCase {
  int level;
  // The furthest level in the save before the win.
  int savedBefore;
  int savedAfter;
  friend std::ostream& operator<<(std::ostream& os, const UnlockCase& c) {
    return os << "level " << c.level << ", saved " << c.savedBefore << " -> " << c.savedAfter;
  }
};

class UnlockTest : public LevelOutcomeTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, SavedLevelRisesOnlyFromTheCurrentLevel) {
  const UnlockCase& c = GetParam();
  // Loads the save into SaveData, so it has to run before the level is set by hand.
  gm().InitializeGame();
  SaveData::Instance()->Level = c.savedBefore;
  // Starting from the level selection makes the controller take gm().CurrentLevel instead of the
  // scene's StartLevel.
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = c.level;
  Json scene = BaseScene();
  // Level 2 has one objective of its own; with level 1's two, the same pair of completions wins
  // either level.
  Controller(scene)["Levels"][1]["Objectives"] = Controller(scene)["Levels"][0]["Objectives"];
  Start(scene);
  gm().ObjectiveComplete();
  gm().ObjectiveComplete();
  EXPECT_EQ(SaveData::Instance()->Level, c.savedAfter);
  // Written with the coins: a new process reads both back.
  MakeWorld();
  gm().InitializeGame();
  EXPECT_EQ(SaveData::Instance()->Level, c.savedAfter);
  EXPECT_EQ(SaveData::Instance()->Coins, 10);
}

// Winning level 2 with 2 saved unlocks 3. Winning it with 5 saved must leave 5 and not fall back
// to 3.
INSTANTIATE_TEST_SUITE_P(Progress, UnlockTest,
                         testing::Values(UnlockCase{2, 2, 3}, UnlockCase{1, 2, 2}, UnlockCase{1, 1, 2},
                                         UnlockCase{2, 5, 5}),
                         [](const auto& info) {
                           const UnlockCase& c = info.param;
                           return "Level" + std::to_string(c.level) + "_Saved" + std::to_string(c.savedBefore) +
                                  "_Becomes" + std::to_string(c.savedAfter);
                         });

TEST_F(LevelOutcomeTest, BelowZeroOpenObjectivesNothingFollowsACompletion) {
  auto* gc = Start();
  ASSERT_NE(gc, nullptr);
  gm().Objectives = -1;
  // The controller is not told of this completion, so its count stays at 0.
  gm().ObjectiveComplete();
  EXPECT_EQ(gc->CompletedObjectives, 0);
  gc->CheckLevelStatus(0);  // below zero: the objective counts, nothing else follows
  EXPECT_EQ(gc->CompletedObjectives, 1);
  EXPECT_TRUE(gc->IsInvoking("GameTimer"));
  // Longer than the 1 s win delay, so a win started by mistake would show its panel by now.
  RunFor(1.5);
  EXPECT_FALSE(Shown("UI/LevelComplete"));
}

TEST_F(LevelOutcomeTest, SurvivalRunEndsOnTheSummaryEvenWhenLost) {
  // A session begun in the main menu keeps the mode set on gm(); one begun in the gameplay scene
  // takes the scene's mode.
  gm().SessionStartScene = Scenes::MainMenu;
  gm().CurrentGameMode = TolvarInteractive::Shared::GameMode::SurvivalMode;
  Json scene = BaseScene();
  // Survival has a briefing switch of its own, which Start does not touch.
  Controller(scene)["EnableSurvivalBriefing"] = false;
  auto* gc = Start(scene);
  ASSERT_NE(gc, nullptr);
  gm().GameLoose(0);
  EXPECT_FALSE(Shown("UI/ReasonPanel"));  // survival shows no reasons
  RunFor(2.1);
  EXPECT_TRUE(Shown("UI/LevelFailed"));
  EXPECT_TRUE(Shown("UI/GameComplete"));
  EXPECT_FALSE(Shown("UI/LevelComplete"));
  EXPECT_TRUE(Shown("UI/RewardsPanel"));
}

}  // namespace
