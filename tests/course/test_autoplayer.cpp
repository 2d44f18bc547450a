#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/AutoPlayer.h"
#include "gameplay/session/GameManager.h"
#include "persistence/SaveData.h"

namespace {

using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;

class AutoPlayerTest : public testing_support::WorldTest {};

// The shipped gameplay scene, played from its briefing by the scripted player alone.
TEST_F(AutoPlayerTest, WinsTheFirstLevelOfTheShippedScene) {
  ASSERT_NE(AutoPlayer::Install(), nullptr);
  EXPECT_EQ(AutoPlayer::Install(), engine::FindObjectOfType<AutoPlayer>(true));  // one per process
  world->LoadScene("GamePlay");
  int frames = 0;
  while (SaveData::Instance->Level < 2 && frames < 60 * 60) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(SaveData::Instance->Level, 2) << "not won within a minute";
  EXPECT_EQ(GameManager::Instance().ExtraSpawnCount, 0);  // both checkpoints used, then reset
  for (const auto& e : Errors()) ADD_FAILURE() << e;
  EXPECT_FALSE(engine::Log::Contains("Game loose is being called multiple times !"));
}

}  // namespace
