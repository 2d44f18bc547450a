// The shipped gameplay scene with its interface template: taps on the panels' buttons
// reach the controller, and a level won through a level hook shows its panels and
// stores its coins for the next start.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SessionScene.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "engine/Time.h"
#include "gameplay/session/LUD_Demo.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/LevelRun.h"
#include "gameplay/session/StorePowers.h"
#include "gameplay/session/LevelSummary.h"
#include "persistence/BestRecords.h"
#include "persistence/SaveData.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using namespace session_test;
using engine::LogLevel;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::GameState;

namespace {

// A button that completes the objective through the scene's level hooks.
constexpr const char* kWinButton = R"({"objects": [{"name": "WinButton", "components": [
  {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
   "anchoredPosition": [20, -20], "sizeDelta": [160, 80]},
  {"type": "Image"},
  {"type": "Button", "onClick": [{"target": "/Interface", "component": "LUD_Demo", "method": "TaskComplete"}]}]}]})";

class GamePlayInterfaceTest : public SessionTest {
 protected:
  GamePlayInterfaceTest() {
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
  }
  LUD_GameController* Open() {
    world->LoadScene("GamePlay");
    Frames(2);
    for (const auto& e : Errors()) ADD_FAILURE() << e;
    scenes.clear();
    return CurrentController();
  }
  // A tap in the middle of the widget, as a player would make it.
  void TapOn(const std::string& path) {
    engine::GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    ui::UiSystem::Get().Layout();
    ui::UiSystem::Get().Tap(o->GetComponent<ui::RectTransform>()->screenRect().center());
  }
  void Play() { TapOn("Interface/LevelBrief/Box/PlayButton"); }
  std::string TextOf(const std::string& path) { return Find(path)->GetComponent<ui::Text>()->text; }

  std::vector<std::string> scenes;
};

TEST_F(GamePlayInterfaceTest, LevelWonThroughAHookButtonShowsItsRewardsAndTheNextStartHasTheCoins) {
  auto* gc = Open();
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(Shown("Interface/LevelBrief"));
  EXPECT_EQ(TextOf("Interface/LevelBrief/Box/BriefingText"), gc->Levels[0].LevelBrief);
  Play();
  EXPECT_FALSE(Shown("Interface/LevelBrief"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  RunFor(3.2);
  EXPECT_EQ(TextOf("Interface/HUD/GameTimer/TimerText"), "01:32");
  EXPECT_EQ(TextOf("Interface/HUD/ObjectivePanel/ObjectiveText"), gc->Levels[0].Objectives[0].Instruction);

  WriteResource("Test/WinButton", kWinButton);
  ASSERT_NE(engine::Instantiate(engine::TemplateRef{"Test/WinButton"}, Find("Interface")), nullptr);
  TapOn("Interface/WinButton");
  RunFor(1.6);
  EXPECT_TRUE(Shown("Interface/LevelComplete"));
  EXPECT_TRUE(Shown("Interface/RewardsPanel"));
  EXPECT_FALSE(Shown("Interface/LevelFailed"));
  // 92 of 95 seconds left: the top tier of level 1's table, counted up from 0 on the panel;
  // beside it the star bonus (two stars, see below) and no flips.
  EXPECT_NE(TextOf("Interface/RewardsPanel/CoinsText"), "100");
  EXPECT_EQ(SaveData::Instance()->Coins, 150);
  EXPECT_EQ(SaveData::Instance()->Level, 2);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  // The count and the stars run on real time behind the nearly stopped scene. Time left and
  // no falls, but no landing at all: two stars.
  RunFor(2.5);
  EXPECT_EQ(TextOf("Interface/RewardsPanel/CoinsText"), "100");
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/StarBonus"), "Star bonus (2 stars)  +50");
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/FlipBonus"), "Flip bonus (0 flips)  +0");
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/Missed"), "Missed: Half the landings PERFECT (0 of 0)");
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/Subtitle"), "Level 1 of " + std::to_string(gc->PlayableLevels));
  EXPECT_EQ(Find("Interface/LevelComplete")->GetComponent<LevelSummary>()->stars(), 2);
  EXPECT_EQ(TolvarInteractive::Ludora::BestRecords::Instance().Best(1).Stars, 2);

  TapOn("Interface/LevelComplete/Box/NextButton");
  RunFor(kThroughLoadingScreen);
  EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScreen", "GamePlay"}));
  ASSERT_NE(CurrentController(), nullptr);
  EXPECT_EQ(CurrentController()->currentLevel, 2);
  // Level 2 brings the trampoline: its own briefing opens on its first start.
  EXPECT_TRUE(Shown("Interface/LevelBrief"));
  EXPECT_EQ(TextOf("Interface/LevelBrief/Box/BriefingText"), CurrentController()->Levels[1].LevelBrief);
  for (const auto& e : Errors()) ADD_FAILURE() << e;

  MakeWorld();
  gm().InitializeGame();
  EXPECT_EQ(SaveData::Instance()->Coins, 150);
  EXPECT_EQ(SaveData::Instance()->Level, 2);
}

struct SkillCase {
  const char* name;
  int flips, perfect, landings, falls;
  int stars;
  const char* missed;
  int starCoins, flipCoins;
};
void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

class SkillPayTest : public GamePlayInterfaceTest, public testing::WithParamInterface<SkillCase> {};

// Level 1 won with 92 of 95 seconds left (its time reward is 100) after a run of the
// case's figures: the star and flip bonuses are paid, counted up on lines of their own,
// and the missed stars say why.
TEST_P(SkillPayTest, StarsAndFlipsPayOnLinesOfTheirOwn) {
  const SkillCase& c = GetParam();
  ASSERT_NE(Open(), nullptr);
  Play();
  RunFor(3.2);
  auto& run = TolvarInteractive::Ludora::GameController::LevelRun::Current();
  run.Flipped(c.flips);
  for (int i = 0; i < c.landings; ++i) run.Landed(i < c.perfect);
  run.Falls = c.falls;
  WriteResource("Test/WinButton", kWinButton);
  ASSERT_NE(engine::Instantiate(engine::TemplateRef{"Test/WinButton"}, Find("Interface")), nullptr);
  TapOn("Interface/WinButton");
  RunFor(1.6);
  ASSERT_TRUE(Shown("Interface/LevelComplete/Box/StarBonus"));
  ASSERT_TRUE(Shown("Interface/LevelComplete/Box/FlipBonus"));
  EXPECT_EQ(SaveData::Instance()->Coins, 100 + c.starCoins + c.flipCoins);
  const std::string starLine = "Star bonus (" + std::to_string(c.stars) + (c.stars == 1 ? " star" : " stars") +
                               ")  +" + std::to_string(c.starCoins);
  const std::string flipLine = "Flip bonus (" + std::to_string(c.flips) + (c.flips == 1 ? " flip" : " flips") +
                               ")  +" + std::to_string(c.flipCoins);
  // They count up: not there yet in the middle of the count, there at its end.
  RunFor(1.6);
  if (c.starCoins > 0) {
    EXPECT_NE(TextOf("Interface/LevelComplete/Box/StarBonus"), starLine);
  }
  RunFor(1.5);
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/StarBonus"), starLine);
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/FlipBonus"), flipLine);
  EXPECT_EQ(TextOf("Interface/LevelComplete/Box/Missed"), c.missed);
  EXPECT_EQ(Find("Interface/LevelComplete")->GetComponent<LevelSummary>()->stars(), c.stars);
  EXPECT_EQ(TextOf("Interface/RewardsPanel/CoinsText"), "100");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SkillPayTest,
    testing::Values(SkillCase{"AllThreeFlipsCapped", 9, 2, 3, 0, 3, "", 75, 25},
                    SkillCase{"TwoFlipsOneFall", 2, 2, 2, 1, 2, "Missed: No falls (you had 1 fall)", 50, 10},
                    SkillCase{"OnlyFinished", 1, 0, 4, 3, 1,
                              "Missed: No falls (you had 3 falls)\nMissed: Half the landings PERFECT (0 of 4)", 25,
                              5}),
    [](const testing::TestParamInfo<SkillCase>& i) { return std::string(i.param.name); });

TEST_F(GamePlayInterfaceTest, PauseAndSettingsButtonsHoldAndReleaseTheGame) {
  auto* gc = Open();
  ASSERT_NE(gc, nullptr);
  Play();
  TapOn("Interface/HUD/PauseButton");
  EXPECT_TRUE(Shown("Interface/PauseScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
  TapOn("Interface/PauseScreen/Box/ResumeButton");
  EXPECT_FALSE(Shown("Interface/PauseScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  TapOn("Interface/HUD/SettingsButton");
  EXPECT_TRUE(Shown("Interface/SettingsScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
  // Saving closes the shared settings panel, and the gameplay screen resumes with it.
  TapOn("Interface/SettingsScreen/Box/SaveButton");
  EXPECT_FALSE(Shown("Interface/SettingsScreen"));
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GamePlayInterfaceTest, RetryTappedTwiceChangesTheSceneOnce) {
  auto* gc = Open();
  ASSERT_NE(gc, nullptr);
  Play();
  TapOn("Interface/HUD/PauseButton");
  TapOn("Interface/PauseScreen/Box/RetryButton");
  TapOn("Interface/PauseScreen/Box/RetryButton");
  RunFor(kThroughLoadingScreen + 1.5);  // time enough for a second change, had one been queued
  // The shipped retry is the quick one: straight back, the briefing of level 1 left closed.
  EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlay"}));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("Interface/LevelBrief"));
}

TEST_F(GamePlayInterfaceTest, LossShowsItsReasonWithItsIconAndThenTheFailedPanel) {
  auto* gc = Open();
  ASSERT_NE(gc, nullptr);
  Play();
  Find("Interface")->GetComponent<LUD_Demo>()->GameLoose(2);
  EXPECT_TRUE(Shown("Interface/ReasonPanel"));
  EXPECT_EQ(TextOf("Interface/ReasonPanel/ReasonText"), gc->Reasons[2].Reason);
  auto* icon = Find("Interface/ReasonPanel/ReasonIcon")->GetComponent<ui::Image>();
  EXPECT_EQ(icon->sprite, gc->Reasons[2].Icon);
  Frame();
  EXPECT_NE(icon->currentTexture(), nullptr);  // the designers' picture exists
  RunFor(2.1);
  EXPECT_TRUE(Shown("Interface/LevelFailed"));
  EXPECT_FALSE(Shown("Interface/RewardsPanel"));
  TapOn("Interface/LevelFailed/Box/MenuButton");
  EXPECT_EQ(gm().NextSceneToLoad, gc->PreviousScene);
}

TEST_F(GamePlayInterfaceTest, TutorialArrowsTurnThePagesOfTheBriefing) {
  auto* gc = Open();
  ASSERT_NE(gc, nullptr);
  const std::string tutorial = "Interface/LevelBrief/Box/Tutorial/";
  auto onlyPage = [&](int page) {
    for (int i = 0; i < 5; ++i)
      if (Shown(tutorial + "Page" + std::to_string(i)) != (i == page)) return false;
    return true;
  };
  EXPECT_TRUE(onlyPage(0));
  EXPECT_FALSE(Shown(tutorial + "LeftButton"));
  for (int page = 1; page <= 4; ++page) {
    TapOn(tutorial + "RightButton");
    EXPECT_TRUE(onlyPage(page)) << page;
    EXPECT_TRUE(Shown(tutorial + "LeftButton"));
  }
  EXPECT_FALSE(Shown(tutorial + "RightButton"));  // the last page
  gc->TutorialView(1);  // beyond the pages: nothing changes
  EXPECT_TRUE(onlyPage(4));
  gc->TutorialView(-1);
  EXPECT_TRUE(onlyPage(4));
  TapOn(tutorial + "LeftButton");
  EXPECT_TRUE(onlyPage(3));
  EXPECT_TRUE(Shown(tutorial + "RightButton"));
  TapOn(tutorial + "LeftButton");
  TapOn(tutorial + "LeftButton");
  TapOn(tutorial + "LeftButton");
  EXPECT_TRUE(onlyPage(0));
  EXPECT_FALSE(Shown(tutorial + "LeftButton"));

  // The help button opens the briefing again without holding the game.
  Play();
  TapOn("Interface/HUD/HelpButton");
  EXPECT_TRUE(Shown("Interface/LevelBrief"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The shipped soldier carries the store's items: a bought shield takes his first crash of
// the try on the shipped course, and sets him back where he stood.
TEST_F(GamePlayInterfaceTest, ABoughtShieldTakesTheFirstCrashOfATryOnTheShippedCourse) {
  TolvarInteractive::Ludora::GameController::StorePowers::SetOwned("shield");
  auto* gc = Open();
  ASSERT_NE(gc, nullptr);
  Play();
  Frames(2);
  engine::GameObject* soldier = gc->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  const engine::Vec3 deck = soldier->position();
  auto* handle = soldier->GetComponent<PlayerHandle>();
  ASSERT_NE(handle, nullptr);
  soldier->SetPosition(deck + engine::Vec3{0, 2, 3});
  handle->Crash(CrashKind::Ground);
  Frames(2);
  EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(soldier->activeInHierarchy());
  EXPECT_LT(glm::length(soldier->position() - deck), 1e-3f);
  handle->Crash(CrashKind::Ground);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
}

}  // namespace
