// Recorded tries played back in a fresh process: the same outcome, grades and final state
// hash, across the checkpoint hops and after earlier tries; a replay with an input moved
// is caught; a playback earns, saves and records nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/WorldFixture.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "autoplay/NovicePlayer.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "engine/Preferences.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/StorePowers.h"
#include "persistence/LUD_SaveLoad.h"

namespace {

using replay::ReplayPlayback;
using replay::ReplayRecorder;
using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::StorePowers;
using TolvarInteractive::Shared::Scenes;

class ReplayPlaybackTest : public testing_support::WorldTest {
 protected:
  // The game at launch: keys bound, the recorder in place.
  ReplayRecorder* Launch() {
    MakeWorld();
    course::BindCourseKeys();
    return ReplayRecorder::Install();
  }

  // Plays `level` from the level selection with a scripted player until a try is recorded
  // (`tries` of them); the last one.
  replay::Replay Record(int level, bool beginner, int tries = 1, const std::function<void()>& setUp = {}) {
    ReplayRecorder* recorder = Launch();
    if (setUp) setUp();
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = level;
    gm.SessionStartScene = Scenes::LevelSelection;
    gamePlayLoads = 0;
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "count"), [this](engine::SceneInfo, engine::SceneInfo) {
      if (world->activeScene().name() == "GamePlay") ++gamePlayLoads;
    });
    world->LoadScene("GamePlay");
    if (beginner)
      NovicePlayer::Install(3);
    else
      AutoPlayer::Install();
    for (int frame = 0; frame < 60 * 400 && Recorded() < tries; ++frame) Frame();
    EXPECT_TRUE(recorder->last()) << "no try was recorded";
    engine::BackgroundWriter::Flush();
    return recorder->last().value_or(replay::Replay{});
  }

  // Plays `r` headless in a fresh process to its end.
  ReplayPlayback::Result Play(const replay::Replay& r, const std::function<void()>& setUp = {}) {
    Launch();
    if (setUp) setUp();
    ReplayPlayback* p = ReplayPlayback::Play(r, ReplayPlayback::Mode::Check);
    EXPECT_TRUE(p);
    if (!p) return {};
    for (std::uint32_t frame = 0; frame < r.frames() + 10 && !p->finished(); ++frame) Frame();
    EXPECT_TRUE(p->finished());
    return p->result();
  }

  // Tries recorded so far in this test (the recorder logs each).
  int Recorded() const {
    int n = 0;
    for (const auto& line : Lines(engine::LogLevel::Info)) n += line.rfind("Replay of level", 0) == 0 ? 1 : 0;
    return n;
  }

  int gamePlayLoads = 0;
};

TEST_F(ReplayPlaybackTest, AWonTryPlaysBackExactlyAcrossItsCheckpointHops) {
  const replay::Replay r = Record(2, false);
  ASSERT_EQ(r.outcome, replay::Outcome::Won);
  EXPECT_GE(gamePlayLoads, 2) << "the try should have hopped at a checkpoint";
  EXPECT_FALSE(r.grades.empty());
  // On disk through the background writer, as the last try and as the level's best.
  for (const std::string& path : {replay::LastPath(2), replay::BestPath(2)}) {
    std::string error;
    const auto bytes = engine::Files::ReadAll(path, replay::kMaxBytes, &error);
    ASSERT_TRUE(bytes) << path << ": " << error;
    EXPECT_EQ(*bytes, replay::Encode(r)) << path;
  }

  const std::string lastOnDisk = *engine::Files::ReadAll(replay::LastPath(2), replay::kMaxBytes);
  const std::string saveOnDisk = engine::Files::ReadAll(LUD_SaveLoad::GetSavePath()).value_or("");
  ASSERT_FALSE(saveOnDisk.empty());
  const ReplayPlayback::Result res = Play(r);
  EXPECT_TRUE(res.outcomeMatched);
  EXPECT_EQ(res.grades, r.grades);
  EXPECT_TRUE(res.hashMatched);
  EXPECT_TRUE(res.divergence.empty()) << res.divergence;
  // The playback won again without counting: no coins or unlock saved, no recording of its own.
  engine::BackgroundWriter::Flush();
  EXPECT_EQ(engine::Files::ReadAll(LUD_SaveLoad::GetSavePath()).value_or(""), saveOnDisk);
  EXPECT_EQ(engine::Files::ReadAll(replay::LastPath(2), replay::kMaxBytes).value_or(""), lastOnDisk);
}

TEST_F(ReplayPlaybackTest, ACrashAfterEarlierTriesOfTheSameProcessPlaysBackExactly) {
  // The third try of a beginner: the two before it ran in the same process.
  const replay::Replay r = Record(3, true, 3);
  ASSERT_EQ(r.outcome, replay::Outcome::Lost);
  EXPECT_GE(r.start.falls, 2);
  const ReplayPlayback::Result res = Play(r);
  EXPECT_TRUE(res.exact()) << res.divergence;
}

TEST_F(ReplayPlaybackTest, ATryContinuedFromItsCheckpointPlaysBackExactly) {
  // This beginner's third try reaches a checkpoint and is lost; the fourth continues there,
  // carrying the run's figures and the camera's place from the third.
  const replay::Replay r = Record(3, true, 4);
  ASSERT_TRUE(r.start.continueStart) << "the fourth try was not a continue";
  EXPECT_GT(r.start.runLandings + r.start.runPerfect, 0) << "nothing carried from the try before";
  const ReplayPlayback::Result res = Play(r);
  EXPECT_TRUE(res.exact()) << res.divergence;
}

TEST_F(ReplayPlaybackTest, AnInputMovedByAFewFramesIsCaught) {
  replay::Replay r = Record(2, false);
  // The last jump: an earlier one may end in a checkpoint hop, whose reload leaves nothing of
  // the hop's exact path in the final state.
  auto last = std::find_if(r.events.rbegin(), r.events.rend(),
                           [](const replay::InputEvent& e) { return e.input == replay::Input::Jump && !e.down; });
  ASSERT_NE(last, r.events.rend());
  last->frame += 4;  // the last jump let go four frames later
  std::stable_sort(r.events.begin(), r.events.end(),
                   [](const replay::InputEvent& a, const replay::InputEvent& b) { return a.frame < b.frame; });
  const ReplayPlayback::Result res = Play(r);
  EXPECT_FALSE(res.hashMatched);
  EXPECT_FALSE(res.exact());
}

// The store's shield and parachute change how the same inputs play: a try plays back with
// the powers it was recorded with, whatever the player who watches it owns, and the
// watcher's own powers and try are as before once it is over.
TEST_F(ReplayPlaybackTest, ATryPlaysBackWithThePowersItWasRecordedWith) {
  auto own = [](bool owned) {
    return [owned] {
      for (std::string_view power : {StorePowers::kShield, StorePowers::kParachute})
        engine::Preferences::SetInt("Owned_" + std::string(power), owned ? 1 : 0);
    };
  };
  struct Case {
    const char* name;
    bool ownedWhenRecorded, ownedWhenPlayed;
  };
  for (const Case& c : {Case{"recorded with the powers, watched without", true, false},
                        Case{"recorded without, watched with them", false, true}}) {
    SCOPED_TRACE(c.name);
    engine::Log::StartCapture();
    const replay::Replay r = Record(2, true, 1, own(c.ownedWhenRecorded));
    EXPECT_EQ(r.start.shieldOwned, c.ownedWhenRecorded);
    if (c.ownedWhenRecorded) {
      const auto lines = Lines(engine::LogLevel::Info);
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Shield:"); }))
          << "the try should use the shield";
    }
    const ReplayPlayback::Result res = Play(r, own(c.ownedWhenPlayed));
    EXPECT_TRUE(res.exact()) << res.divergence;
    ReplayPlayback::Active()->EndViewing();
    EXPECT_EQ(StorePowers::Owned(StorePowers::kShield), c.ownedWhenPlayed);
    EXPECT_FALSE(StorePowers::UsedThisTry(StorePowers::kShield));
  }
}

}  // namespace
