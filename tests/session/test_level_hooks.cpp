/*
 * Calls the level hook component directly, as a scene's event would, and checks that each call
 * arrives at the session manager or the level controller. The second test covers the store hook in
 * a scene that has no store.
 */
#include <gtest/gtest.h>

#include "SessionScene.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/session/LUD_Demo.h"

using namespace session_test;
using engine::LogLevel;
using TolvarInteractive::Shared::GameState;

namespace {

class LevelHooksTest : public SessionTest {
 protected:
  // Also fills gc, so it has to be called before a test reads the controller.
  LUD_Demo* Hooks() {
    Json scene = BaseScene();
    Controller(scene)["EnableBriefing"] = false;
    gc = Build(scene);
    return Find("Hooks")->GetComponent<LUD_Demo>();
  }
  LUD_GameController* gc = nullptr;
};

TEST_F(LevelHooksTest, HooksReachTheSession) {
  LUD_Demo* hooks = Hooks();
  ASSERT_NE(hooks, nullptr);
  ASSERT_NE(gc, nullptr);
  hooks->PauseTimer();
  EXPECT_EQ(gm().CurrentGameState, GameState::GamePaused);
  hooks->ResumeTimer();
  EXPECT_EQ(gm().CurrentGameState, GameState::GameResumed);
  hooks->SwitchPlayer(2);
  EXPECT_EQ(gc->MainPlayer.get(), Find("Soldier2"));
  EXPECT_TRUE(Find("Soldier2")->activeSelf());
  // The level has two objectives, so one stays open and the level can still be lost below.
  hooks->TaskComplete();
  EXPECT_EQ(gm().Objectives, 1);
  EXPECT_EQ(gc->CompletedObjectives, 1);
  hooks->GameLoose(1);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(Shown("UI/ReasonPanel"));
}

TEST_F(LevelHooksTest, OpenStoreWithoutAStoreOnlyWarns) {
  LUD_Demo* hooks = Hooks();
  ASSERT_NE(hooks, nullptr);
  // Building the scene may log too; clearing afterwards lets the test demand exactly one entry.
  engine::Log::ClearCaptured();
  const GameState before = gm().CurrentGameState;
  hooks->OpenStore();
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains(LogLevel::Warning, "StoreManager Instace not found !"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(gm().CurrentGameState, before);
}

}  // namespace
