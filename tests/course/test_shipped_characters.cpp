/*
 * Checks the shipped gameplay scene once per selectable character and then compares two of them.
 * The parameterized test puts its choice into the GameManager singleton before loading the scene,
 * lets the scripted player act, and steps frames until the save data shows the second level. The
 * other test plays nothing: it reads handling values and model parts from the loaded objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/WorldFixture.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "persistence/SaveData.h"

namespace {

using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

struct Character {
  int number;  // GameManager::CurrentPlayer
  const char* object;
};
// GoogleTest finds this overload by argument type, so a failing case is reported by its object
// name instead of raw bytes.
void PrintTo(const Character& c, std::ostream* os) { *os << c.object; }

class ShippedCharacterTest : public testing_support::WorldTest, public testing::WithParamInterface<Character> {};

// Each shipped character, chosen on the player selection, wins the first level of the
// shipped scene in the scripted player's hands.
TEST_P(ShippedCharacterTest, WinsTheFirstLevel) {
  GameManager& gm = GameManager::Instance();
  gm.SessionStartScene = Scenes::PlayerSelection;
  gm.CurrentPlayer = GetParam().number;
  ASSERT_NE(AutoPlayer::Install(), nullptr);
  world->LoadScene("GamePlay");
  Frames(2);
  ASSERT_NE(gm.GC.get(), nullptr);
  ASSERT_NE(gm.GC->MainPlayer.get(), nullptr);
  EXPECT_EQ(gm.GC->MainPlayer->name(), GetParam().object);
  int frames = 0;
  // The saved level doubles as the win signal. The cap of 120 * 60 = 7200 frames, two minutes at
  // 60 frames a second, ends a run that never wins.
  while (SaveData::Instance()->Level < 2 && frames < 120 * 60) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(SaveData::Instance()->Level, 2) << "not won within two minutes";
  EXPECT_EQ(gm.CurrentPlayer, GetParam().number);
  for (const auto& e : Errors()) ADD_FAILURE() << e;
  EXPECT_FALSE(engine::Log::Contains("Game loose is being called multiple times !"));
}
// The object name becomes the test name's suffix, so it must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Characters, ShippedCharacterTest,
                         testing::Values(Character{1, "Soldier1"}, Character{2, "Soldier2"}, Character{3, "Soldier3"}),
                         [](const auto& info) { return std::string(info.param.object); });

class ShippedCharacterLooksTest : public testing_support::WorldTest {};

// The third character handles differently from the first (the bars of its selection
// screen are real) and looks different: its own colours and head piece.
TEST_F(ShippedCharacterLooksTest, TheParatrooperJumpsHigherSpinsFasterAndWearsGoggles) {
  world->LoadScene("GamePlay");
  Frame();
  engine::GameObject* first = world->activeScene().Find("Soldier1");
  engine::GameObject* third = world->activeScene().Find("Soldier3");
  ASSERT_TRUE(first && third);
  const PlayerHandle* a = first->GetComponent<PlayerHandle>();
  const PlayerHandle* c = third->GetComponent<PlayerHandle>();
  EXPECT_GT(c->JumpSpeed, a->JumpSpeed);
  EXPECT_GT(c->RotateSpeed, a->RotateSpeed);
  EXPECT_EQ(c->Ragdoll.path, "Characters/Soldier3Ragdoll");
  // Together the three lookups show that the goggles replace the brim rather than being added to
  // it.
  EXPECT_NE(third->Find("Model/Hips/Torso/Neck/GoggleL"), nullptr);
  EXPECT_EQ(third->Find("Model/Hips/Torso/Neck/Brim"), nullptr);
  EXPECT_NE(first->Find("Model/Hips/Torso/Neck/Brim"), nullptr);
}

}  // namespace
