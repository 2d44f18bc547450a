#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionScene.h"
#include "core/LUDSettings.h"
#include "engine/Time.h"
#include "fader/ScreenFader.h"

using namespace session_test;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::Scenes;

namespace {

// The base scene saved as "GamePlay" (no briefing), with a third level, and a stand-in
// main menu.
class SceneChangeTest : public SessionTest {
 protected:
  SceneChangeTest() {
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
    WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
  }
  static Json Scene(bool loadingScreen = false) {
    Json scene = BaseScene();
    Json& c = Controller(scene);
    c["EnableBriefing"] = false;
    c["EnableLoadingScreen"] = loadingScreen;
    c["Levels"].push_back(LevelData("Level3", 0, 1, 1, true, 1, 0));
    scene["objects"].push_back(LevelObject("Level3", 200));
    return scene;
  }
  LUD_GameController* Open(const Json& scene) {
    auto* gc = Load("GamePlay", scene);
    scenes.clear();
    return gc;
  }
  // Long enough for both fades of a change (0.5 s each) and the loads between them.
  void Settle() { RunFor(1.5); }
  void SettleThroughLoadingScreen() { RunFor(kThroughLoadingScreen); }

  std::vector<std::string> scenes;
};

TEST_F(SceneChangeTest, RetryTwiceChangesTheSceneOnce) {
  auto* gc = Open(Scene());
  ASSERT_NE(gc, nullptr);
  gm().ExtraSpawnCount = 1;
  gm().FirstStartCheck = true;
  engine::Time::SetTimeScale(0.001f);  // as the finished level leaves it
  gc->LoadCurrentLevel();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(gm().ExtraSpawnCount, 0);
  EXPECT_FALSE(gm().FirstStartCheck);
  gm().ExtraSpawnCount = 1;  // the second tap only resets the counters
  gc->LoadCurrentLevel();
  EXPECT_EQ(gm().ExtraSpawnCount, 0);
  Settle();
  EXPECT_EQ(scenes, std::vector<std::string>{"GamePlay"});
  EXPECT_NE(CurrentController(), gc);
  EXPECT_FALSE(fader::ScreenFader::Get().busy());
  EXPECT_EQ(fader::ScreenFader::Get().alpha(), 0.0f);
}

TEST_F(SceneChangeTest, ThroughTheLoadingScreenTheTargetIsStoredFirst) {
  auto* gc = Open(Scene(true));
  ASSERT_NE(gc, nullptr);
  gc->LoadCurrentLevel();
  EXPECT_EQ(gm().NextSceneToLoad, Scenes::GamePlay);
  SettleThroughLoadingScreen();
  EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScreen", "GamePlay"}));
  ASSERT_NE(CurrentController(), nullptr);
}

// The designers' quick retry: straight back into the gameplay scene behind short fades,
// its briefing left closed; a later start of the level that is not a retry shows it again.
TEST_F(SceneChangeTest, AQuickRetrySkipsTheLoadingScreenAndTheBriefing) {
  Json scene = Scene(true);
  Json& c = Controller(scene);
  c["EnableBriefing"] = true;
  c["QuickRetry"] = true;
  c["QuickRetryFade"] = 0.1;
  auto* gc = Open(scene);
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(Shown("UI/LevelBrief"));  // the first start of level 1
  gm().ExtraSpawnCount = 1;
  gc->LoadCurrentLevel();
  EXPECT_EQ(gm().ExtraSpawnCount, 0);
  RunFor(0.1 + 3 * (1.0 / 60));  // the leaving fade and the load
  EXPECT_EQ(scenes, std::vector<std::string>{"GamePlay"});
  ASSERT_NE(CurrentController(), gc);
  EXPECT_FALSE(Shown("UI/LevelBrief"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(gm().QuickRetryStart);
  RunFor(0.1);
  EXPECT_FALSE(fader::ScreenFader::Get().busy());

  world->LoadScene("GamePlay");  // a fresh start, as from the level selection
  Frame();
  EXPECT_TRUE(Shown("UI/LevelBrief"));
}

TEST_F(SceneChangeTest, NextLevelAdvancesTheSessionAndTheSceneSetsItUp) {
  auto* gc = Open(Scene(true));
  ASSERT_NE(gc, nullptr);
  gc->LoadNextLevel();
  gc->LoadNextLevel();  // once per scene
  EXPECT_EQ(gm().CurrentLevel, 2);
  EXPECT_EQ(gm().SessionStartScene, Scenes::LoadingScreen);
  EXPECT_EQ(gm().NextSceneToLoad, Scenes::GamePlay);
  SettleThroughLoadingScreen();
  EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScreen", "GamePlay"}));
  ASSERT_NE(CurrentController(), nullptr);
  EXPECT_EQ(CurrentController()->currentLevel, 2);
}

TEST_F(SceneChangeTest, LastLevelShowsGameCompleteAndNextGoesBack) {
  // A project of as many playable levels as this scene has.
  TolvarInteractive::Ludora::Settings::LUDSettings::Instance().PlayableLevels = 3;
  gm().SessionStartScene = Scenes::LevelSelection;
  gm().CurrentLevel = 3;
  auto* gc = Open(Scene());
  ASSERT_NE(gc, nullptr);
  ASSERT_EQ(gc->PlayableLevels, 3);
  gm().ObjectiveComplete();
  RunFor(1.1);
  EXPECT_TRUE(Shown("UI/GameComplete"));
  EXPECT_FALSE(Shown("UI/LevelComplete"));
  gc->LoadNextLevel();
  EXPECT_EQ(gm().CurrentLevel, 3);
  Settle();
  EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
}

TEST_F(SceneChangeTest, SurvivalNextAndBackBothGoToThePreviousScene) {
  gm().SessionStartScene = Scenes::MainMenu;
  gm().CurrentGameMode = GameMode::SurvivalMode;
  Json scene = Scene();
  Controller(scene)["EnableSurvivalBriefing"] = false;
  auto* gc = Open(scene);
  ASSERT_NE(gc, nullptr);
  gc->LoadNextLevel();
  EXPECT_EQ(gm().CurrentLevel, 1);
  Settle();
  EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});

  scenes.clear();
  gc = Open(scene);
  gc->LoadPreviousLevel();
  Settle();
  EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
}

TEST_F(SceneChangeTest, WithTwoCheckpointsTheThirdLandingWinsInsteadOfRestarting) {
  Json scene = Scene();
  Controller(scene)["Levels"][0]["Objectives"].erase(1);  // one objective: the course itself
  auto* gc = Open(scene);
  ASSERT_NE(gc, nullptr);

  for (int hop = 1; hop <= 2; ++hop) {
    gc->LoadThisLevel();
    gc->LoadThisLevel();  // one restart per scene
    EXPECT_TRUE(gm().FirstStartCheck);
    Settle();
    ASSERT_EQ(scenes.size(), static_cast<size_t>(hop));
    gc = CurrentController();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gm().ExtraSpawnCount, hop);
    EXPECT_NEAR(Find("Soldier1")->position().x, 10.0f * hop, 1e-4f);  // Checkpoint1, Checkpoint2
  }

  gc->LoadThisLevel();
  EXPECT_EQ(gm().ExtraSpawnCount, 0);
  EXPECT_FALSE(gm().FirstStartCheck);
  EXPECT_EQ(gm().Objectives, 0);
  RunFor(1.1);
  EXPECT_TRUE(Shown("UI/LevelComplete"));
  Settle();
  EXPECT_EQ(scenes.size(), 2u);  // no third restart
}

}  // namespace
