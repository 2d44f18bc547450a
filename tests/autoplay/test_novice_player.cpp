// The beginner's model on the shipped level 1, opened as the level selection opens it:
// over fifty seeds, how often does it win within three tries, and where does it crash?
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "gameplay/course/CourseButtons.h"
#include "autoplay/NovicePlayer.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "input/VirtualInput.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

constexpr int kAllSeeds = 50;
#ifdef TROOPER_SANITIZED
constexpr int kSeeds = 4;  // the same sessions, fewer of them: the rate is the default build's
#else
constexpr int kSeeds = kAllSeeds;
#endif
// How many of the fifty beginners level 1 must let win within three tries: the four in five
// a first level should let through, less what fifty seeds leave to chance. The table
// printed says where the others crash.
constexpr int kFloor = 36;

struct NoviceSession {
  bool won = false;
  int tries = 0;
  std::vector<std::string> crashes;
};

class NovicePlayerTest : public testing_support::WorldTest {
 protected:
  // One beginner's session on level 1 in a fresh process: until it wins or gives up.
  NoviceSession Play(uint32_t seed) {
    clock.Set(0);  // each session on the same clock: only the seed tells them apart
    MakeWorld();
    course::BindCourseKeys();  // as the game does at launch
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = 1;
    gm.SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    NovicePlayer* player = NovicePlayer::Install(seed);
    for (int frame = 0; frame < 60 * 600 && !player->done(); ++frame) Frame();
    EXPECT_TRUE(player->done()) << "seed " << seed << " neither won nor gave up in ten minutes";
    for (const auto& e : Errors()) ADD_FAILURE() << "seed " << seed << ": " << e;
    return {player->won(), player->tries(), player->crashes()};
  }
};

TEST_F(NovicePlayerTest, PlaysOnlyThroughTheKeysAndTheSameSeedPlaysTheSameWay) {
  const NoviceSession first = Play(7);
  // Without the key bindings it cannot move the soldier at all: it never touches the
  // virtual buttons itself.
  MakeWorld();
  GameManager::Instance().CurrentLevel = 1;
  GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
  world->LoadScene("GamePlay");
  NovicePlayer* unbound = NovicePlayer::Install(7);
  bool jumped = false;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Frame();
    jumped = jumped || input::VirtualInput::GetButton(course::kJumpButton);
  }
  EXPECT_FALSE(jumped);
  EXPECT_FALSE(unbound->done());

  const NoviceSession again = Play(7);
  EXPECT_EQ(first.won, again.won);
  EXPECT_EQ(first.tries, again.tries);
  EXPECT_EQ(first.crashes, again.crashes);
  EXPECT_GE(first.tries, 1);
  EXPECT_LE(first.tries, 3);
  EXPECT_EQ(first.crashes.size(), static_cast<size_t>(first.won ? first.tries - 1 : first.tries));
}

TEST_F(NovicePlayerTest, BeginnersWinningLevelOneWithinThreeTries) {
  int wins = 0;
  std::map<int, int> byTry;
  std::map<std::string, int> mistakes;  // the piece it went for, and what the crash taught it
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const NoviceSession s = Play(static_cast<uint32_t>(seed));
    if (s.won) ++wins, ++byTry[s.tries];
    for (const std::string& c : s.crashes) {
      const size_t piece = c.find("for "), comma = c.find(','), lesson = c.find("-> ");
      if (piece == std::string::npos || comma == std::string::npos || lesson == std::string::npos) continue;
      ++mistakes[c.substr(piece + 4, comma - piece - 4) + ": " + c.substr(lesson + 3)];
    }
  }
  std::printf("level 1: %d of %d beginners win within three tries (%.0f %%)\n", wins, kSeeds, 100.0 * wins / kSeeds);
  for (const auto& [tries, n] : byTry) std::printf("  won on try %d: %d\n", tries, n);
  for (const auto& [what, n] : mistakes) std::printf("  crashed going for %s: %d\n", what.c_str(), n);
  RecordProperty("level1_beginner_wins", wins);
  if (kSeeds == kAllSeeds) {
    EXPECT_GE(wins, kFloor);
  }
}

}  // namespace
