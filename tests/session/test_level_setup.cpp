/*
 * Checks what the game controller makes of a scene while it is set up: which level and character
 * it picks, where it places things, what it removes, and how the clock, briefing and panels begin.
 * A test fills the session record through gm() and edits the JSON of BaseScene, then calls Build,
 * which returns the controller. Both have to be ready before Build, since the choices are made
 * during it. Mistakes in the designers' data are expected to leave a log message and a defined
 * fallback, so many tests read the captured log. Removed objects are gone only after a further
 * frame.
 */
#include <gtest/gtest.h>

#include "SessionScene.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "persistence/BestRecords.h"
#include "sound/AudioSystem.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

using namespace session_test;
using engine::LogLevel;
using engine::Vec3;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

namespace {

// The null check leaves only this helper, so the calling test goes on after a missing object. The
// tolerance absorbs float rounding from the placement.
void ExpectAt(engine::GameObject* o, Vec3 p) {
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(o->position().x, p.x, 1e-4f);
  EXPECT_NEAR(o->position().y, p.y, 1e-4f);
  EXPECT_NEAR(o->position().z, p.z, 1e-4f);
}

struct StartCase {
  // The scene the session is said to have begun in, which decides where the level and the
  // character come from.
  Scenes session;
  int expectedLevel;
  // Counted from 1, unlike the character indices in the level data, which count from 0.
  int expectedPlayer;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase.
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << "from " << engine::ToName(c.session) << ": level " << c.expectedLevel << ", player " << c.expectedPlayer;
}

class StartSceneTest : public SessionTest, public testing::WithParamInterface<StartCase> {};

// The session record says level 2 and character 1; the scene's own StartLevel says 1.
// Level 1's primary character is index 0, level 2's is index 1.
TEST_P(StartSceneTest, ChoosesLevelAndCharacterBySessionStartScene) {
  const StartCase& c = GetParam();
  // The session fields are set before Build, which reads them to make its choice.
  gm().SessionStartScene = c.session;
  gm().CurrentLevel = 2;
  gm().CurrentPlayer = 1;
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->currentLevel, c.expectedLevel);
  EXPECT_EQ(gc->currentPlayer, c.expectedPlayer);
  // The choice is written back to the session record and to the scene's start values, so all of
  // them agree after the setup.
  EXPECT_EQ(gm().CurrentLevel, c.expectedLevel);
  EXPECT_EQ(gc->StartLevel, c.expectedLevel);
  EXPECT_EQ(gc->StartPlayer, c.expectedPlayer);
  // The chosen character is the shown one, with its controls usable.
  const std::string active = "Soldier" + std::to_string(c.expectedPlayer);
  EXPECT_EQ(gc->MainPlayer.get(), Find(active));
  EXPECT_TRUE(Find(active)->activeSelf());
  auto* controls = Find("UI/Controls" + std::to_string(c.expectedPlayer))->GetComponent<ui::CanvasGroup>();
  // 3 minus the number turns 1 into 2 and 2 into 1, which works only for a scene with two
  // characters.
  auto* otherControls = Find("UI/Controls" + std::to_string(3 - c.expectedPlayer))->GetComponent<ui::CanvasGroup>();
  EXPECT_EQ(controls->alpha, 1.0f);
  EXPECT_TRUE(controls->interactable && controls->blocksRaycasts);
  // Being invisible is not enough: a control with alpha 0 could still take touches, so both input
  // flags have to be off as well.
  EXPECT_EQ(otherControls->alpha, 0.0f);
  EXPECT_FALSE(otherControls->interactable || otherControls->blocksRaycasts);
}

// From the main menu the session gives level 2, whose primary index 1 is player 2. From the player
// selection the level is still 2, but the session's own character 1 wins. From the gameplay scene
// itself StartLevel gives level 1, whose primary index 0 is player 1.
INSTANTIATE_TEST_SUITE_P(EverySessionStart, StartSceneTest,
                         testing::Values(StartCase{Scenes::SplashScreen, 2, 2}, StartCase{Scenes::LoadingScreen, 2, 2},
                                         StartCase{Scenes::MainMenu, 2, 2}, StartCase{Scenes::LevelSelection, 2, 2},
                                         StartCase{Scenes::PlayerSelection, 2, 1},
                                         StartCase{Scenes::GamePlay, 1, 1}),
                         [](const auto& info) { return std::string(engine::ToName(info.param.session)); });

class LevelSetupTest : public SessionTest {};

TEST_F(LevelSetupTest, PlacesCharactersAndItemsAndKeepsOnlyTheCurrentLevel) {
  sound::AudioListener::SetPause(true);  // left on by the scene before
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  ExpectAt(Find("Soldier1"), {1, 2, 3});
  ExpectAt(Find("Soldier2"), {-5, 0, 0});  // the secondary spawn, left hidden
  EXPECT_FALSE(Find("Soldier2")->activeSelf());
  ExpectAt(Find("Level1/Item"), {7, 7, 7});
  EXPECT_TRUE(Find("Level1")->activeSelf());
  EXPECT_FALSE(Find("Survival")->activeSelf());
  EXPECT_TRUE(Find("Bg0")->activeSelf());
  EXPECT_FALSE(Find("Bg1")->activeSelf());
  Frame();  // destruction takes effect at the end of a frame
  // The other level and the spawn points go, while the current level's item stays. A spawn point
  // therefore cannot be looked up once the first frame has passed.
  EXPECT_TRUE(Gone("Level2"));
  EXPECT_TRUE(Gone("Level1/Spawns"));
  EXPECT_FALSE(Gone("Level1/Item"));
  EXPECT_EQ(gc->CurrentScene, Scenes::GamePlay);
  // This figure is separate from the scene's level list, which holds only two.
  EXPECT_EQ(gc->PlayableLevels, 10);  // from the shipped settings
  EXPECT_FALSE(sound::AudioListener::pause());
  for (const char* panel : {"UI/PauseScreen", "UI/LevelFailed", "UI/LevelComplete", "UI/GameComplete",
                            "UI/RewardsPanel", "UI/ReasonPanel"})
    EXPECT_FALSE(Find(panel)->activeSelf()) << panel;
}

TEST_F(LevelSetupTest, ActivatedLevelCountsItsObjectivesAndStartsItsClock) {
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->TotalObjectives, 2);
  EXPECT_EQ(gc->CompletedObjectives, 0);
  EXPECT_EQ(gc->RemainingObjectives, 2);
  EXPECT_EQ(gm().Objectives, 2);
  // 1 minute and 30 seconds give 1 * 60 + 30 = 90; no tick has been taken off yet.
  EXPECT_EQ(gc->LevelTime, 90);
  EXPECT_EQ(gc->minutes, 1);
  EXPECT_EQ(gc->seconds, 30);
  EXPECT_EQ(gc->currentTime, "01:30");
  EXPECT_EQ(Find("UI/GameTimer/TimerText")->GetComponent<ui::Text>()->text, "01:30");
  EXPECT_TRUE(Find("UI/GameTimer")->activeSelf());
  EXPECT_TRUE(gc->IsInvoking("GameTimer"));
  // The first objective is running: its marker and instruction are shown.
  EXPECT_EQ(gc->ObjectiveMarkerCount, 1);
  EXPECT_TRUE(Find("Level1/Marker1")->activeSelf());
  EXPECT_FALSE(Find("Level1/Marker2")->activeSelf());
  EXPECT_EQ(Find("UI/ObjectivePanel/ObjectiveText")->GetComponent<ui::Text>()->text, "Objective 1 of Level1");
}

// The won panel shows the best figures: the file is read while the level loads, so the
// panel's frame does not wait on the disk. A change to the file after the load is not seen.
TEST_F(LevelSetupTest, TheBestRecordsAreReadWhileTheLevelLoads) {
  // Has to be on disk before Build, the moment the records are expected to be read.
  data.Write("BestRecords.json", R"({"Levels": [{"Level": 1, "Stars": 2, "Flips": 4}]})");
  ASSERT_NE(Build(BaseScene()), nullptr);
  // Different figures on purpose: records read only on request would give 1 and 1 below instead of
  // 2 and 4.
  data.Write("BestRecords.json", R"({"Levels": [{"Level": 1, "Stars": 1, "Flips": 1}]})");
  const auto best = TolvarInteractive::Ludora::BestRecords::Instance().Best(1);
  EXPECT_EQ(best.Stars, 2);
  EXPECT_EQ(best.Flips, 4);
}

TEST_F(LevelSetupTest, LevelWithoutTimerHidesTheClock) {
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 2;
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->TotalObjectives, 1);
  EXPECT_EQ(gm().Objectives, 1);
  // With its timer off the level leaves the time at 0, and no tick is scheduled that could lower
  // it.
  EXPECT_EQ(gc->LevelTime, 0);
  EXPECT_FALSE(Find("UI/GameTimer")->activeSelf());
  EXPECT_FALSE(gc->IsInvoking("GameTimer"));
}

TEST_F(LevelSetupTest, FirstStartOfLevelOneKeepsTheBriefingOpen) {
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 1;
  Build(BaseScene());
  EXPECT_TRUE(Find("UI/LevelBrief")->activeSelf());
  EXPECT_EQ(Find("UI/LevelBrief/BriefingText")->GetComponent<ui::Text>()->text, "Brief of Level1");
  // The pause is a tiny scale and not zero: a second of real time moves the game by a
  // hundred-thousandth of a second, so the clock and the delays all but stand still.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
}

TEST_F(LevelSetupTest, LaterLevelsCloseTheBriefingAtOnce) {
  engine::Time::SetTimeScale(0.001f);  // as a finished level leaves it
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 2;
  Build(BaseScene());
  EXPECT_FALSE(Find("UI/LevelBrief")->activeSelf());
  // The setup has to undo the leftover 0.001 itself, or the level would run at a thousandth of its
  // speed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
}

// With the later levels briefed too, a fresh start of one opens its briefing; a checkpoint
// hop or a quick retry within it does not.
struct BriefedCase {
  const char* what;
  // The first two flags are copied into the session before Build; the last is the expected state
  // of the briefing.
  bool checkpointHop, quickRetry, open;
};
class BriefedLevelsTest : public LevelSetupTest, public testing::WithParamInterface<BriefedCase> {};

TEST_P(BriefedLevelsTest, OpensOnAFreshStartOnly) {
  // The leftover of a finished level, as in the test above, so a closed briefing cannot pass
  // merely because the scale was already normal.
  engine::Time::SetTimeScale(0.001f);
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 2;
  // Despite its name, true here marks a restart at a checkpoint and not a first start.
  gm().FirstStartCheck = GetParam().checkpointHop;
  gm().QuickRetryStart = GetParam().quickRetry;
  Json scene = BaseScene();
  // Raises the limit to include level 2, whose briefing otherwise closes at once.
  Controller(scene)["BriefedLevels"] = 2;
  Build(scene);
  EXPECT_EQ(Find("UI/LevelBrief")->activeSelf(), GetParam().open);
  // The state follows the panel: an open briefing pauses the game, a closed one resumes it.
  EXPECT_EQ(gm().CurrentGameState, GetParam().open ? GameState::GamePaused : GameState::GameResumed);
  if (GetParam().open) {
    EXPECT_EQ(Find("UI/LevelBrief/BriefingText")->GetComponent<ui::Text>()->text, "Brief of Level2");
  }
}
INSTANTIATE_TEST_SUITE_P(Starts, BriefedLevelsTest,
                         testing::Values(BriefedCase{"FreshStart", false, false, true},
                                         BriefedCase{"CheckpointHop", true, false, false},
                                         BriefedCase{"QuickRetry", false, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelSetupTest, CheckpointRestartSpawnsAtTheNextCheckpointAndClosesTheBriefing) {
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 1;
  gm().FirstStartCheck = true;
  // Used as an index from 0 into the level's checkpoints, so 1 picks the second.
  gm().ExtraSpawnCount = 1;
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  ExpectAt(Find("Soldier1"), {20, 0, 0});  // Checkpoint2: index 1, taken before the count rises
  // The count moves on with each use, so the next restart would ask for the checkpoint after this
  // one.
  EXPECT_EQ(gm().ExtraSpawnCount, 2);
  EXPECT_FALSE(Find("UI/LevelBrief")->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  Frame();
  EXPECT_TRUE(Gone("Level1/Spawns"));  // the checkpoint's holder goes as well
}

TEST_F(LevelSetupTest, CheckpointBeyondTheLastIsReportedAndThePrimarySpawnUsed) {
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().FirstStartCheck = true;
  // The level has checkpoints 0 and 1, so index 2 is the first one past the end.
  gm().ExtraSpawnCount = 2;
  Build(BaseScene());
  ExpectAt(Find("Soldier1"), {1, 2, 3});
  // A failed lookup does not use up a checkpoint, so the count stays.
  EXPECT_EQ(gm().ExtraSpawnCount, 2);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Checkpoint->2 of Level->1 does not exist !"));
}

TEST_F(LevelSetupTest, SecondarySpawnErrorsSkipOnlyTheirOwnSpawn) {
  Json scene = BaseScene();
  Json& secondary = Controller(scene)["Levels"][0]["SecondaryPlayers"];
  // Index 0 is the primary character, 5 and -1 lie outside the list, and only the last entry is
  // valid. It comes last to show that the errors do not end the loop. The rejected entries name
  // another spawn point, so one accepted by mistake would move Soldier1.
  secondary = Json::array({{{"PlayerIndex", 0}, {"SpawnPoint", "Level1/Spawns/Checkpoint1"}},
                           {{"PlayerIndex", 5}, {"SpawnPoint", "Level1/Spawns/Checkpoint1"}},
                           {{"PlayerIndex", -1}, {"SpawnPoint", "Level1/Spawns/Checkpoint1"}},
                           {{"PlayerIndex", 1}, {"SpawnPoint", "Level1/Spawns/Secondary"}}});
  Build(scene);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Secondary player at Index->0 already specified as primary !"));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Player at Index->5 has not been assigned in the inspector !"));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Player at Index->-1 has not been assigned in the inspector !"));
  ExpectAt(Find("Soldier1"), {1, 2, 3});   // not moved by the rejected spawn
  ExpectAt(Find("Soldier2"), {-5, 0, 0});  // the spawn after the errors is still placed
}

TEST_F(LevelSetupTest, EnabledButEmptySecondaryListIsAWarning) {
  Json scene = BaseScene();
  Controller(scene)["Levels"][0]["SecondaryPlayers"] = Json::array();
  Build(scene);
  // Only a warning, unlike the rejected entries above, since a level can be played without
  // secondary characters.
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "You have not specified any secondary players for Level->1"));
}

TEST_F(LevelSetupTest, DesignerDataChecksWriteTheirMessages) {
  Json scene = BaseScene();
  Json& level = Controller(scene)["Levels"][0];
  level["Objectives"][1]["Instruction"] = "";
  level["LevelRewards"] = Json::array();
  Build(scene);
  // The message counts objectives from 1, so the entry at index 1 is reported as 2. The wording
  // has to match letter for letter, so the message and this text change together.
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning,
                                    "Please write insctruction for Level->1 Objective->2 in the inspector !"));
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "No Rewards have been defined in the inspector !"));
}

TEST_F(LevelSetupTest, LevelWithoutObjectivesIsReportedAndCountsZero) {
  Json scene = BaseScene();
  Controller(scene)["Levels"][0]["Objectives"] = Json::array();
  auto* gc = Build(scene);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "No Objectives have been defined in the inspector !"));
  EXPECT_EQ(gc->TotalObjectives, 0);
  // The session's count is set to zero as well; it is the one that completions and the clock go
  // by.
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_EQ(gc->ObjectiveMarkerCount, 0);
}

TEST_F(LevelSetupTest, NoLevelsEndsTheSetupAfterItsMessage) {
  Json scene = BaseScene();
  Controller(scene)["Levels"] = Json::array();
  auto* gc = Build(scene);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "You have not defined any levels in the editor!"));
  // The setup ends before a character is chosen, so MainPlayer can be empty on a controller that
  // exists.
  EXPECT_FALSE(gc->MainPlayer);
  EXPECT_TRUE(Find("Soldier1")->activeSelf());  // the characters were never touched
  EXPECT_FALSE(Find("UI/PauseScreen")->activeSelf());  // the scene itself was still prepared
}

TEST_F(LevelSetupTest, NoCharactersIsReported) {
  Json scene = BaseScene();
  Controller(scene)["Players"] = Json::array();
  auto* gc = Build(scene);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "No Players have been assigned in the inspector !"));
  // Unlike a missing level list, a missing character list does not end the setup.
  EXPECT_EQ(gc->TotalObjectives, 2);  // the level is still activated
}

TEST_F(LevelSetupTest, ChosenCharacterBeyondTheListIsReported) {
  gm().SessionStartScene = Scenes::PlayerSelection;
  // Characters are counted from 1 here and the scene has two, so 3 is one too many.
  gm().CurrentPlayer = 3;
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Player->3 has not been assigned in the inspector !"));
  // There is no fallback for a character, whereas a level beyond the list is replaced by the last
  // one.
  EXPECT_FALSE(gc->MainPlayer);
}

TEST_F(LevelSetupTest, LevelBeyondTheListFallsBackToTheLastOne) {
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 7;
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  // 7 is cut down to the last of the two levels, and the message names both numbers.
  EXPECT_EQ(gc->currentLevel, 2);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error,
                                    "Level->7 has not been defined in the editor, playing Level->2 !"));
}

TEST_F(LevelSetupTest, SwitchPlayerOutOfRangeChangesNothing) {
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  // Clears the messages of the setup, so the error found below comes from the switch.
  engine::Log::ClearCaptured();
  // Counted from 1, so 3 is the first number past the two characters. The check has to come before
  // anything is hidden, or the player would be left without a character.
  gm().SwitchPlayer(3, true);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Player at index-> 3 does not exist !"));
  EXPECT_EQ(gc->MainPlayer.get(), Find("Soldier1"));
  EXPECT_TRUE(Find("Soldier1")->activeSelf());
  EXPECT_FALSE(Find("Soldier2")->activeSelf());
}

TEST_F(LevelSetupTest, SwitchPlayerHidesTheCurrentAndShowsTheOther) {
  auto* gc = Build(BaseScene());
  ASSERT_NE(gc, nullptr);
  gm().SwitchPlayer(2, true);
  EXPECT_EQ(gc->MainPlayer.get(), Find("Soldier2"));
  EXPECT_TRUE(Find("Soldier2")->activeSelf());
  // The controls follow currentPlayer (still 1), not the switched-to character.
  EXPECT_TRUE(Find("Soldier1")->activeSelf());
  EXPECT_EQ(Find("UI/Controls1")->GetComponent<ui::CanvasGroup>()->alpha, 1.0f);
  // 99 names no character, yet the current one is hidden: with the flag set the number does not
  // choose whom to hide.
  gc->DeactivatePlayer(99, true);
  EXPECT_FALSE(Find("Soldier2")->activeSelf());
}

TEST_F(LevelSetupTest, SurvivalModeUsesTheSurvivalLevel) {
  // As the main menu leaves it when the player picks survival.
  gm().SessionStartScene = Scenes::MainMenu;
  gm().CurrentGameMode = GameMode::SurvivalMode;
  Json scene = BaseScene();
  // Turned on so that the later check proves the survival setup turns it off itself.
  Controller(scene)["EnableReason"] = true;
  auto* gc = Build(scene);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gm().CurrentGameMode, GameMode::SurvivalMode);
  ExpectAt(Find("Soldier1"), {51, 2, 3});
  ExpectAt(Find("Survival/Item"), {57, 7, 7});
  EXPECT_TRUE(Find("Survival")->activeSelf());
  EXPECT_EQ(gc->TotalObjectives, 3);
  EXPECT_EQ(gm().Objectives, 3);
  // 2 minutes and 5 seconds give 125.
  EXPECT_EQ(gc->LevelTime, 125);
  EXPECT_EQ(gc->currentTime, "02:05");
  EXPECT_FALSE(gc->EnableReason);
  EXPECT_FALSE(Find("UI/ObjectivePanel")->activeSelf());
  EXPECT_TRUE(Find("UI/LevelBrief")->activeSelf());
  EXPECT_EQ(Find("UI/LevelBrief/BriefingText")->GetComponent<ui::Text>()->text, "Brief of Survival");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
  Frame();
  // A survival round needs none of the ordinary levels, so both are removed, not just one.
  EXPECT_TRUE(Gone("Level1"));
  EXPECT_TRUE(Gone("Level2"));
}

TEST_F(LevelSetupTest, SessionStartedInTheSceneTakesTheScenesMode) {
  Json scene = BaseScene();
  // The session record is left as it is, so the survival mode can only come from this scene
  // setting.
  Controller(scene)["ModeType"] = "SurvivalMode";
  auto* gc = Build(scene);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gm().CurrentGameMode, GameMode::SurvivalMode);
  // The characters were placed before the mode was taken over, as in level mode.
  ExpectAt(Find("Soldier1"), {1, 2, 3});
  EXPECT_EQ(gc->TotalObjectives, 3);
}

TEST_F(LevelSetupTest, FormatTimePadsWithTheSignInFront) {
  EXPECT_EQ(LUD_GameController::FormatTime(0, 59), "00:59");
  // The two-digit padding applies to the digits after the sign. The survival clock really shows
  // this value when it stops at -1.
  EXPECT_EQ(LUD_GameController::FormatTime(0, -1), "00:-01");
  // Two digits are a minimum: longer minutes are neither cut nor turned into hours.
  EXPECT_EQ(LUD_GameController::FormatTime(120, 5), "120:05");
}

TEST_F(LevelSetupTest, ShippedGamePlaySceneSetsUpItsFirstLevel) {
  // Loads the real scene and not the test's JSON, so changes to the shipped first level, such as
  // its time limit or objectives, have to be matched below.
  world->LoadScene("GamePlay");
  Frame();
  Frame();
  // An error logged while the scene loads fails the test, which catches gaps in the shipped data
  // that the checks below do not name.
  for (const auto& line : engine::Log::Captured())
    EXPECT_NE(line.level, LogLevel::Error) << line.text;
  auto* holder = world->FindWithTag("GameController");
  ASSERT_NE(holder, nullptr);
  auto* gc = holder->GetComponent<LUD_GameController>();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->currentLevel, 1);
  // A lower bound, so levels can be added without touching this test, while the number of
  // characters is fixed.
  EXPECT_GE(gc->Levels.size(), 2u);
  EXPECT_EQ(gc->Players.size(), 3u);
  EXPECT_EQ(gc->TotalObjectives, 1);
  EXPECT_EQ(gc->currentTime, "01:35");
  for (const char* tag : {"GameController", "Player", "soldier", "Plane"})
    EXPECT_NE(world->FindWithTag(tag), nullptr) << tag;
}

}  // namespace
