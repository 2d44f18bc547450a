// The ten shipped levels: each one opens as the level selection opens it, stands on a
// start deck and ends on a goal, its pieces apart and every gap within the soldier's
// reach; across the ten, the clock tightens and the rewards grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/LUDSettings.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/course/Trajectory.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace {

using course::PieceKind;
using engine::Vec3;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Scenes;

constexpr int kLevels = 10;

// A piece of a course: its rule's kind and the box its colliders fill.
struct Piece {
  engine::GameObject* object = nullptr;
  PieceKind kind = PieceKind::None;
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  float middle() const { return (min.z + max.z) / 2; }
  float top() const { return max.y; }
};

// The box of a piece's own colliders (the springs a trampoline makes at start move, and
// are left out).
Piece Measure(engine::GameObject& root) {
  Piece p;
  p.object = &root;
  engine::GameObject* ruled = nullptr;
  p.kind = course::Classify(root, &ruled);
  bool any = false;
  for (auto* c : root.GetComponentsInChildren<engine::Collider>(true)) {
    engine::GameObject& o = c->gameObject();
    if (auto* body = o.GetComponent<engine::Rigidbody>(); body && !body->isKinematic && &o != &root) continue;
    const engine::ShapeDesc d = c->Describe();
    const Vec3 centre = o.TransformPoint(d.center);
    const Vec3 half = d.size * o.lossyScale() * 0.5f;
    p.min = any ? glm::min(p.min, centre - half) : centre - half;
    p.max = any ? glm::max(p.max, centre + half) : centre + half;
    any = true;
  }
  return p;
}

bool Overlap(const Piece& a, const Piece& b) {
  for (int i = 0; i < 3; ++i)
    if (a.max[i] <= b.min[i] || b.max[i] <= a.min[i]) return false;
  return true;
}

// What the course's rules give a throw. A jump from a standing place pushes up by the
// character's jump force for one physics step and along the course by at most the push
// of a lean of -50 (100 N), plus what the crouch's lean itself carries (measured on the
// shipped soldiers: at most 0.8 m/s). A trampoline's long throw is an impulse of
// (0, 20, -4); its bed is slippery, so the speed along the course goes on through it.
// A jump pad adds an impulse of 18 upwards 0.3 s after the character enters its frame.
struct Reach {
  float standUp = 0, standOn = 0, bedUp = 0, bedOn = 0, padUp = 0;
  float g = 9.81f;
};

Reach ReachOf(const engine::GameObject& soldier) {
  const float mass = soldier.GetComponent<engine::Rigidbody>()->mass;
  const float step = engine::Time::fixedDeltaTime();
  Reach r;
  r.g = -engine::Physics::gravity().y;
  r.standUp = soldier.GetComponent<PlayerHandle>()->JumpSpeed * step / mass - r.g * step;
  r.standOn = -PlayerHandle::JumpPush(-50) * step / mass + 0.8f;
  r.bedUp = 20 / mass;
  r.bedOn = 4 / mass;
  r.padUp = 18 / mass;
  return r;
}

// How far along the course a throw of upward speed `up` and speed along `on` gets before
// it comes down to the height `rise` above where it started (0 if it never gets there).
float Distance(float up, float on, float rise, float g) {
  const float d = up * up - 2 * g * rise;
  if (d < 0) return 0;
  return on * (up + std::sqrt(d)) / g;
}

class ShippedLevelsTest : public testing_support::WorldTest {
 protected:
  // The level as the level selection opens it, its briefing closed; from a checkpoint
  // (counted from 0) as the checkpoint hop restarts it.
  LUD_GameController* Open(int level, int checkpoint = -1) {
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = Scenes::LevelSelection;
    gm.CurrentLevel = level;
    gm.FirstStartCheck = checkpoint >= 0;
    gm.ExtraSpawnCount = std::max(checkpoint, 0);
    world->LoadScene("GamePlay");
    Frames(2);
    LUD_GameController* gc = gm.GC.get();
    if (gc) gc->HideLevelBrief();
    return gc;
  }
  engine::GameObject* Find(const std::string& path) { return world->activeScene().Find(path); }
  // The piece right under `at` (a spawn point, the marker), or none.
  engine::GameObject* Under(Vec3 at, float depth) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(at + Vec3(0, 0.05f, 0), {0, -1, 0}, hit, depth, false)) return nullptr;
    for (engine::GameObject* o = hit.gameObject(); o; o = o->parent())
      if (o->parent() && o->parent()->name().rfind("Level", 0) == 0) return o;
    return nullptr;
  }
};

struct LevelCase {
  int level;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }

class ShippedLevelTest : public ShippedLevelsTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ShippedLevelTest, OpensWithAStartAGoalAndPiecesApartWithinReach) {
  const int level = GetParam().level;
  LUD_GameController* gc = Open(level);
  ASSERT_NE(gc, nullptr);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
  ASSERT_EQ(gc->currentLevel, level);
  const std::string name = "Level" + std::to_string(level);
  engine::GameObject* course = Find(name);
  ASSERT_NE(course, nullptr);
  EXPECT_TRUE(course->activeInHierarchy());
  const LUD_GameController::LevelData& data = gc->Levels.at(level - 1);
  EXPECT_EQ(data.LevelName, "Level " + std::to_string(level));

  // The character starts on the start deck.
  engine::GameObject* soldier = gc->MainPlayer.get();
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(Under(soldier->position(), 0.2f), Find(name + "/StartDeck"));
  const int checkpoints = static_cast<int>(data.PrimaryPlayer.ExtraSpawns.size());
  EXPECT_GE(checkpoints, 1);
  std::vector<Piece> pieces;
  for (auto& child : course->children())
    if (child->name() != "Spawn" && child->name() != "FinishMarker") pieces.push_back(Measure(*child));
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(Overlap(pieces[i], pieces[j])) << pieces[i].object->name() << " and " << pieces[j].object->name();

  // The pieces that stop the character, in course order; the last is the goal, under
  // the objective's marker.
  std::vector<Piece> stops, boosters;
  for (const Piece& p : pieces)
    if (p.kind == PieceKind::Pad)
      boosters.push_back(p);
    else if (p.kind != PieceKind::Deadly)
      stops.push_back(p);
  std::sort(stops.begin(), stops.end(), [](const Piece& a, const Piece& b) { return a.middle() > b.middle(); });
  ASSERT_GE(stops.size(), 3u);
  EXPECT_EQ(stops.back().kind, PieceKind::Landing);
  ASSERT_EQ(data.Objectives.size(), 1u);
  ASSERT_TRUE(data.Objectives[0].ObjectiveMarker);
  EXPECT_EQ(Under(data.Objectives[0].ObjectiveMarker->position(), 5), stops.back().object);

  // Each stop reaches the next with the throw the rules give it, for every character.
  for (const auto& player : gc->Players) {
    ASSERT_TRUE(player.PlayerObject);
    const Reach r = ReachOf(*player.PlayerObject);
    float carried = 0;  // speed along the course a run of trampolines has gathered
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
      const Piece& from = stops[i];
      const Piece& to = stops[i + 1];
      const std::string gap = from.object->name() + " to " + to.object->name();
      if (from.kind == PieceKind::Landing) {
        // A landing restarts at its checkpoint deck, right behind it.
        EXPECT_EQ(to.object->name().rfind("Deck", 0), 0u) << gap;
        carried = 0;
        continue;
      }
      float up = r.standUp, on = r.standOn;
      if (from.kind == PieceKind::Trampoline) {
        up = r.bedUp;
        on = carried + r.bedOn;
      }
      carried = on;
      const float rise = to.top() - from.top();
      const float near = from.middle() - to.max.z;  // to the near edge of the next piece
      float reach = Distance(up, on, rise, r.g);
      // A booster on the way: the throw goes on from its frame with the pad's push.
      for (const Piece& b : boosters) {
        if (b.middle() > from.middle() || b.middle() < to.middle()) continue;
        const float t = (from.middle() - b.max.z) / on + 0.3f;
        const float height = up * t - r.g * t * t / 2;
        ASSERT_GT(from.top() + height, b.min.y) << gap << ": under " << b.object->name();
        reach = from.middle() - b.max.z + 0.3f * on + Distance(up - r.g * t + r.padUp, on, rise - height, r.g);
      }
      EXPECT_GT(reach, near) << gap << " with " << player.PlayerObject->name();
    }
  }
}

// A checkpoint hop puts the character on the deck behind the landing pad it came down on.
TEST_P(ShippedLevelTest, EveryCheckpointStandsOnADeck) {
  const int level = GetParam().level;
  LUD_GameController* gc = Open(level);
  ASSERT_NE(gc, nullptr);
  const int checkpoints = static_cast<int>(gc->Levels.at(level - 1).PrimaryPlayer.ExtraSpawns.size());
  for (int i = 0; i < checkpoints; ++i) {
    gc = Open(level, i);
    ASSERT_NE(gc, nullptr);
    engine::GameObject* soldier = gc->MainPlayer.get();
    ASSERT_NE(soldier, nullptr);
    engine::GameObject* deck = Under(soldier->position(), 0.2f);
    ASSERT_NE(deck, nullptr) << "checkpoint " << i;
    EXPECT_EQ(deck->name(), "Deck" + std::to_string(i + 1)) << "checkpoint " << i;
  }
  for (const auto& e : Errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest,
                         testing::Values(LevelCase{1}, LevelCase{2}, LevelCase{3}, LevelCase{4}, LevelCase{5},
                                         LevelCase{6}, LevelCase{7}, LevelCase{8}, LevelCase{9}, LevelCase{10}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ShippedLevelsTest, TheClockTightensAndTheRewardsGrowFromLevelToLevel) {
  LUD_GameController* gc = Open(1);
  ASSERT_NE(gc, nullptr);
  ASSERT_EQ(gc->Levels.size(), static_cast<size_t>(kLevels));
  EXPECT_EQ(LUDSettings::GetPlayableLevels(), kLevels);
  std::set<std::string> briefs, objectives;
  int lastClock = 0;
  std::vector<int> lastTiers;
  for (int k = 1; k <= kLevels; ++k) {
    const auto& level = gc->Levels[k - 1];
    SCOPED_TRACE("level " + std::to_string(k));
    EXPECT_TRUE(briefs.insert(level.LevelBrief).second) << "a briefing of its own";
    ASSERT_EQ(level.Objectives.size(), 1u);
    EXPECT_TRUE(objectives.insert(level.Objectives[0].Instruction).second) << "an objective of its own";
    EXPECT_FALSE(level.Objectives[0].Instruction.empty());

    EXPECT_TRUE(level.EnableTimer);
    const int clock = level.Minutes * 60 + level.Seconds;
    EXPECT_GE(clock, 30) << "a person needs the time";
    if (k > 1) {
      EXPECT_LT(clock, lastClock);
    }
    lastClock = clock;

    // Tiers cover the whole clock without a gap; more time left pays more, and each tier
    // pays more than the level before's.
    EXPECT_TRUE(level.EnableRewards);
    ASSERT_EQ(level.LevelRewards.size(), 1u);
    const auto& conditions = level.LevelRewards[0].RewardConditions;
    ASSERT_FALSE(conditions.empty());
    EXPECT_EQ(conditions.front().MinMaxTime.x, 0);
    EXPECT_EQ(conditions.back().MinMaxTime.y, 100);
    std::vector<int> tiers;
    for (size_t i = 0; i < conditions.size(); ++i) {
      if (i) {
        EXPECT_EQ(conditions[i].MinMaxTime.x, conditions[i - 1].MinMaxTime.y);
        EXPECT_GT(conditions[i].RewardAmount, conditions[i - 1].RewardAmount);
      }
      tiers.push_back(conditions[i].RewardAmount);
    }
    if (k > 1) {
      ASSERT_EQ(tiers.size(), lastTiers.size());
      for (size_t i = 0; i < tiers.size(); ++i) EXPECT_GT(tiers[i], lastTiers[i]) << "tier " << i;
    }
    lastTiers = tiers;
  }
}

}  // namespace
