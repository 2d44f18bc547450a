// The beginner's model on the shipped level 1, opened as the level selection opens it:
// over many seeds, how often does it win within three tries?
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/WorldFixture.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/NovicePlayer.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

const int kSeeds = std::getenv("NOVICE_SEEDS") ? std::atoi(std::getenv("NOVICE_SEEDS")) : 50;

class NovicePlayerTest : public testing_support::WorldTest {
 protected:
  // One beginner's session on `level` from a fresh process: until it wins or gives up.
  const NovicePlayer& Play(int level, uint32_t seed) {
    MakeWorld();
    course::BindCourseKeys();  // as the game does at launch
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = level;
    gm.SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    player_ = NovicePlayer::Install(seed);
    for (int frame = 0; frame < 60 * 600 && !player_->done(); ++frame) Frame();
    return *player_;
  }

  NovicePlayer* player_ = nullptr;
};

TEST_F(NovicePlayerTest, MostBeginnersWinLevelOneWithinThreeTries) {
  int wins = 0;
  std::map<int, int> byTries;
  std::map<std::string, int> mistakes;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const NovicePlayer& p = Play(1, static_cast<uint32_t>(seed));
    ASSERT_TRUE(p.done()) << "seed " << seed << " neither won nor gave up";
    if (p.won()) ++wins, ++byTries[p.tries()];
    for (const std::string& c : p.crashes()) {
      if (std::getenv("NOVICE_TRACE")) std::printf("seed %d %s\n", seed, c.c_str());
      ++mistakes[c.substr(c.find("for "), c.find(',') - c.find("for ")) + c.substr(c.find("-> "))];
    }
    for (const auto& e : Errors()) ADD_FAILURE() << "seed " << seed << ": " << e;
  }
  std::printf("level 1: %d of %d beginners win within three tries (%.0f %%)\n", wins, kSeeds, 100.0 * wins / kSeeds);
  for (const auto& [tries, n] : byTries) std::printf("  won on try %d: %d\n", tries, n);
  for (const auto& [what, n] : mistakes) std::printf("  crash %s: %d\n", what.c_str(), n);
  RecordProperty("level1_wins_of_50", wins);
  EXPECT_GE(wins, kSeeds * 8 / 10);
}

}  // namespace
