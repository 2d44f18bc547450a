// The ghost of the best win: it runs beside the next try, drawn only; the course never
// feels it (the same scripted try ends in the same state with it as without it).
#include <gtest/gtest.h>

#include "engine/BackgroundWriter.h"
#include "engine/Preferences.h"
#include "engine/WorldFixture.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/replay/GhostRunner.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/StateHash.h"
#include "gameplay/session/GameManager.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace {

using replay::GhostRunner;
using replay::ReplayRecorder;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

class ReplayGhostTest : public testing_support::WorldTest {
 protected:
  struct Try {
    replay::Replay replay;
    bool ghostSeen = false, ghostMoved = false, ghostPhysical = false;
  };

  // A fresh process plays level 2 with the scripted player until its try is recorded.
  Try Play() {
    clock.Set(0);  // each try on the same clock: the same frame times
    MakeWorld();
    course::BindCourseKeys();
    ReplayRecorder* recorder = ReplayRecorder::Install();
    GhostRunner* ghosts = GhostRunner::Install();
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = 2;
    gm.SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    AutoPlayer::Install();
    Try t;
    engine::Vec3 first{0, 0, 0};
    for (int frame = 0; frame < 60 * 120 && !recorder->last(); ++frame) {
      Frame();
      const engine::GameObject* g = ghosts->ghost();
      if (!g || !g->activeInHierarchy()) continue;
      if (!t.ghostSeen) first = g->position();
      t.ghostSeen = true;
      t.ghostMoved = t.ghostMoved || glm::length(g->position() - first) > 1.0f;
      world->ForEachObject([&](engine::GameObject& o) {
        for (const engine::GameObject* p = &o; p; p = p->parent())
          if (p == g && (o.GetComponent<engine::Collider>() || o.GetComponent<engine::Rigidbody>()))
            t.ghostPhysical = true;
      });
    }
    engine::BackgroundWriter::Flush();
    EXPECT_TRUE(recorder->last());
    t.replay = recorder->last().value_or(replay::Replay{});
    return t;
  }
};

TEST_F(ReplayGhostTest, TheBestWinRunsBesideTheNextTryWithoutTouchingTheCourse) {
  const Try first = Play();
  ASSERT_EQ(first.replay.outcome, replay::Outcome::Won);
  EXPECT_FALSE(first.ghostSeen) << "no win before the first: no ghost";
  EXPECT_FALSE(first.replay.poses.empty());

  // The next start reads the best win from disk and, the setting untouched, shows its ghost.
  const Try second = Play();
  EXPECT_TRUE(second.ghostSeen);
  EXPECT_TRUE(second.ghostMoved);
  EXPECT_FALSE(second.ghostPhysical) << "the ghost holds a collider or a body";
  EXPECT_EQ(second.replay.finalHash, first.replay.finalHash) << "the ghost changed the try";
  EXPECT_EQ(second.replay.grades, first.replay.grades);

  // Switched off, it stays away.
  GhostRunner::SetEnabled(false);
  EXPECT_FALSE(Play().ghostSeen);
}

TEST(ReplayGhostPose, APoseBetweenTwoKeptOnesIsInterpolatedAndNoneAfterTheEnd) {
  replay::Replay r;
  r.poses = {{0.0f, {0, 1, 0}, {0, 0, 0, 1}}, {1.0f, {0, 1, 2}, {0, 0, 0, 1}}, {2.0f, {0, 3, 2}, {1, 0, 0, 0}}};
  struct Case {
    double time;
    bool found;
    float y, z;
  };
  const Case cases[] = {{-1, true, 1, 0}, {0.5, true, 1, 1}, {1.5, true, 2, 2}, {2.0, true, 3, 2}, {2.01, false, 0, 0}};
  for (const Case& c : cases) {
    replay::Pose p;
    ASSERT_EQ(GhostRunner::PoseAt(r, c.time, p), c.found) << c.time;
    if (!c.found) continue;
    EXPECT_NEAR(p.position[1], c.y, 1e-5) << c.time;
    EXPECT_NEAR(p.position[2], c.z, 1e-5) << c.time;
  }
  replay::Pose half;
  ASSERT_TRUE(GhostRunner::PoseAt(r, 1.5, half));
  EXPECT_NEAR(half.rotation[0], std::sqrt(0.5f), 1e-4);  // halfway through the half turn about x
  EXPECT_FALSE(GhostRunner::PoseAt(replay::Replay{}, 0, half));
}

}  // namespace
