// A trampoline gives its springs their neighbours from the grid's own layout: on every shipped
// level, each spring's neighbours are the bodies a sphere of its spacing's radius around its
// own body meets, as a spring on its own finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "core/Enums.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/SceneFile.h"
#include "engine/WorldFixture.h"
#include "gameplay/course/Spring.h"
#include "gameplay/course/TrampolineManager.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

struct NeighbourLevel {
  int level;
};
void PrintTo(const NeighbourLevel& c, std::ostream* os) { *os << "level " << c.level; }

class GridNeighboursTest : public testing_support::WorldTest, public testing::WithParamInterface<NeighbourLevel> {};

TEST_P(GridNeighboursTest, SpringsHaveTheNeighboursTheSphereQueryFinds) {
  GameManager& gm = GameManager::Instance();
  gm.SessionStartScene = Scenes::LevelSelection;
  gm.CurrentLevel = GetParam().level;
  world->LoadScene("GamePlay");
  Frames(2);
  ASSERT_NE(gm.GC.get(), nullptr);
  ASSERT_EQ(gm.GC->currentLevel, GetParam().level);
  const auto trampolines = engine::FindObjectsOfType<TrampolineManager>();
  if (trampolines.empty()) GTEST_SKIP() << "no trampoline on this level";
  int springs = 0;
  for (TrampolineManager* t : trampolines) {
    for (Spring* spring : t->gameObject().GetComponentsInChildren<Spring>()) {
      engine::Rigidbody* own = spring->rb.get();
      ASSERT_NE(own, nullptr);
      std::set<const engine::GameObject*> queried, given;
      for (engine::Collider* c : engine::Physics::OverlapSphere(own->gameObject().position(), spring->dist)) {
        engine::Rigidbody* body = c->attachedRigidbody();
        if (body && &c->gameObject() != &own->gameObject()) queried.insert(&body->gameObject());
      }
      for (const auto& n : spring->neighbors) given.insert(n.get());
      EXPECT_EQ(given.size(), spring->neighbors.size()) << "a neighbour given twice";
      EXPECT_EQ(given, queried) << t->gameObject().name() << "/" << spring->gameObject().name();
      EXPECT_GE(given.size(), 2u);
      EXPECT_LE(given.size(), 4u);
      ++springs;
    }
  }
  EXPECT_GT(springs, 0);
}

// The scene's trampolines written out: every object of their grids, its components and
// their fields (the springs' neighbours among them), references as paths.
std::string WrittenTrampolines() {
  std::string out;
  for (TrampolineManager* t : engine::FindObjectsOfType<TrampolineManager>())
    out += engine::WriteObject(t->gameObject()).dump(1) + "\n";
  return out;
}

// The grids are built from tiles whose fields are read once; they must be the grids that
// reading each tile's entry again builds.
TEST_P(GridNeighboursTest, GridsFromFieldsReadOnceEqualGridsReadFromEachEntry) {
  std::string written[2];
  for (const bool prepared : {false, true}) {
    const bool was = engine::SetPreparedTemplateFields(prepared);
    // Both loads start the level afresh, as from the level selection.
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = Scenes::LevelSelection;
    gm.CurrentLevel = GetParam().level;
    gm.FirstStartCheck = true;
    gm.ExtraSpawnCount = 0;
    world->LoadScene("GamePlay");
    Frames(2);
    engine::SetPreparedTemplateFields(was);
    ASSERT_NE(gm.GC.get(), nullptr);
    ASSERT_EQ(gm.GC->currentLevel, GetParam().level);
    written[prepared] = WrittenTrampolines();
  }
  if (written[0].empty()) GTEST_SKIP() << "no trampoline on this level";
  if (written[1] == written[0]) return;
  const auto [a, b] = std::mismatch(written[0].begin(), written[0].end(), written[1].begin(), written[1].end());
  const size_t at = static_cast<size_t>(a - written[0].begin());
  const size_t from = at > 300 ? at - 300 : 0;
  ADD_FAILURE() << "the scenes differ at character " << at << ":\n  read each time: "
                << written[0].substr(from, 400) << "\n  read once: " << written[1].substr(from, 400);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GridNeighboursTest,
                         testing::Values(NeighbourLevel{1}, NeighbourLevel{2}, NeighbourLevel{3}, NeighbourLevel{4}, NeighbourLevel{5},
                                         NeighbourLevel{6}, NeighbourLevel{7}, NeighbourLevel{8}, NeighbourLevel{9}, NeighbourLevel{10}),
                         [](const testing::TestParamInfo<NeighbourLevel>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
