/*
 * Checks the session state behind gm() and how it meets the save data, the scene's controller and
 * the audio controller. Most tests call the manager directly and read back its fields, the log or
 * SaveData; those that need a controller first Build(BaseScene()), which also runs the frame in
 * which its Start executes. MakeWorld() plays the part of a process restart, so values set before
 * it must be back at their defaults after it.
 */
#include <gtest/gtest.h>

#include "SessionScene.h"
#include "audio/LUD_SFXController.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

using namespace session_test;
using engine::LogLevel;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

namespace {

class GameManagerTest : public SessionTest {};

// Every session value changed, then a new world: it must start with each one at its
// default, not only those a later test happens to read.
TEST_F(GameManagerTest, StartsWithTheSessionDefaults) {
  auto& changed = gm();
  changed.GameInitialized = true;
  changed.FirstLaunch = false;
  changed.CurrentLevel = 7;
  changed.CurrentPlayer = 3;
  changed.Objectives = 5;
  changed.NextSceneToLoad = Scenes::MainMenu;
  changed.CurrentGameState = GameState::GameLoose;
  changed.ExtraSpawnCount = 2;
  changed.FirstStartCheck = true;
  changed.BackGroundValue = 4;
  changed.SessionStartScene = Scenes::LevelSelection;
  changed.CurrentGameMode = GameMode::SurvivalMode;

  MakeWorld();
  // Fetched again because the new world must show fresh values; `changed` was obtained from the
  // world before and is not read past MakeWorld().
  auto& g = gm();
  EXPECT_FALSE(g.GameInitialized);
  EXPECT_TRUE(g.FirstLaunch);
  EXPECT_EQ(g.CurrentLevel, 1);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_EQ(g.Objectives, 0);
  EXPECT_EQ(g.NextSceneToLoad, Scenes::SplashScreen);
  EXPECT_EQ(g.CurrentGameState, GameState::None);
  EXPECT_EQ(g.ExtraSpawnCount, 0);
  EXPECT_FALSE(g.FirstStartCheck);
  EXPECT_EQ(g.BackGroundValue, 0);
  EXPECT_FALSE(g.GC);
  EXPECT_EQ(g.SessionStartScene, Scenes::GamePlay);
  EXPECT_EQ(g.CurrentGameMode, GameMode::LevelMode);
}

TEST_F(GameManagerTest, ChangesDoNotLeakIntoTheNextProcess) {
  gm().CurrentLevel = 4;
  // Set in memory with no save in between, so the restart has nothing to bring back and 0 is
  // expected.
  SaveData::Instance()->Coins = 99;
  MakeWorld();
  EXPECT_EQ(gm().CurrentLevel, 1);
  EXPECT_EQ(SaveData::Instance()->Coins, 0);
}

TEST_F(GameManagerTest, InitializeGameLoadsTheSaveOnceAndNotifiesEveryTime) {
  int calls = 0;
  // Subscribed before the first InitializeGame(), so that its notification is counted too.
  gm().OnGameInitialized.Add(engine::HandlerKey::Named(this, "count"), [&] { ++calls; });
  gm().InitializeGame();
  EXPECT_TRUE(gm().GameInitialized);
  EXPECT_TRUE(engine::Files::Exists(LUD_SaveLoad::GetSavePath()));
  EXPECT_EQ(calls, 1);
  auto first = SaveData::Instance();
  SaveData::Instance()->Coins = 7;  // in memory only
  gm().InitializeGame();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(SaveData::Instance(), first);  // not replaced, not reloaded
  EXPECT_EQ(SaveData::Instance()->Coins, 7);
  // Counted over both calls: the save file was created by the first one and not again by the
  // second.
  EXPECT_EQ(engine::Log::Count("New Game Creation Successful --> " + LUD_SaveLoad::GetSavePath()), 1);
}

TEST_F(GameManagerTest, ObjectiveCompleteCountsDownButNeverBelowZero) {
  Build(BaseScene());
  ASSERT_TRUE(gm().GC);
  // Set by hand, so the counts below don't depend on how many objectives the scene's level has.
  // From 2, one report leaves 1, which is not yet the last.
  gm().Objectives = 2;
  gm().ObjectiveComplete();
  EXPECT_EQ(gm().Objectives, 1);
  gm().Objectives = 0;
  gm().ObjectiveComplete();
  EXPECT_EQ(gm().Objectives, 0);
  // A negative count must stay as it is: reports at or below zero are ignored, not clamped to 0.
  gm().Objectives = -1;
  gm().ObjectiveComplete();
  EXPECT_EQ(gm().Objectives, -1);
}

TEST_F(GameManagerTest, SecondLossReportOnlyWarns) {
  Build(BaseScene());
  gm().GameLoose(1);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_FALSE(engine::Log::Contains("Game loose is being called multiple times !"));
  gm().GameLoose(2);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "Game loose is being called multiple times !"));
  EXPECT_EQ(engine::Log::Count("Game loose is being called multiple times !"), 1);
}

TEST_F(GameManagerTest, ReportsWithoutAControllerAreLoggedNotFatal) {
  // No scene is built here, so the manager has no controller. The loss must still be recorded in
  // the state, and the player switch must leave an error in the log.
  gm().ObjectiveComplete();
  gm().GameLoose(0);
  gm().SwitchPlayer(1, true);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "GameManager.SwitchPlayer: no gameplay controller is loaded"));
}

TEST_F(GameManagerTest, InitializeGCFindsTheTaggedControllerOfTheLoadedScene) {
  auto* gc = Build(BaseScene());
  EXPECT_EQ(gm().GC.get(), gc);
  engine::Destroy(&gc->gameObject());
  // Destruction takes effect at the frame's end, so the reference is tested only after a frame.
  Frame();
  EXPECT_FALSE(gm().GC);  // the reference knows its controller is gone
  // With no tagged object left to find, a new search must leave the reference empty.
  gm().InitializeGC();
  EXPECT_FALSE(gm().GC);
}

TEST_F(GameManagerTest, PauseAndResumeSetTheState) {
  gm().PauseTimer();
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
  gm().ResumeTimer();
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
}

TEST_F(GameManagerTest, AudioControllerIsAvailableOnlyWhileOneExists) {
  EXPECT_FALSE(gm().IsSFXControllerAvailable());
  auto* first = engine::CreateObject("Audio")->AddComponent<LUD_SFXController>();
  EXPECT_TRUE(gm().IsSFXControllerAvailable());
  // A second one from a later scene removes itself at once.
  auto* second = engine::CreateObject("Audio2")->AddComponent<LUD_SFXController>();
  (void)second;
  EXPECT_EQ(LUD_SFXController::Instance().get(), first);
  // Checked without running a frame first, so the duplicate has to be gone as soon as it is added;
  // the ordinary Destroy below is given its frame.
  EXPECT_EQ(world->FindObjectByName("Audio2"), nullptr);
  engine::Destroy(&first->gameObject());
  Frame();
  EXPECT_FALSE(gm().IsSFXControllerAvailable());
}

}  // namespace
