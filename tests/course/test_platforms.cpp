/*
 * Drops the soldier into resting platforms and jump pads made of plain boxes and checks what their
 * trigger volumes do to him. A test calls Build first, then adds a volume and gives it a frame,
 * and only then places the soldier and lets time pass. Results are read from the body, the
 * animator flags, the game state and the captured log. A landing settles in stages, so it is
 * checked at several moments, while a pad is judged by the highest upward speed seen.
 */
#include <gtest/gtest.h>

#include "CourseScene.h"
#include "engine/Log.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/PlatformCheck.h"
#include "input/VirtualInput.h"

using namespace course_test;
using TolvarInteractive::Shared::GameState;

namespace {

// Matches only at the start of a log line, so more text may follow: an angle logged as 29 with
// decimals still passes.
bool LogStartsWith(const std::string& prefix) {
  for (const auto& l : engine::Log::Captured())
    if (l.text.rfind(prefix, 0) == 0) return true;
  return false;
}

class PlatformTest : public CourseTest {
 protected:
  // A resting platform: a trigger volume over a deck, its first child the standing spot.
  PlatformCheck* Platform() {
    StaticBox("Deck", {0, -0.1f, 0}, {2, 0.2f, 2});
    // The volume spans y = 0 to 1.5 and the deck's top is at -0.1 + 0.1 = 0, so a soldier standing
    // on the deck is inside it.
    engine::GameObject* volume = Object("Rest", {0, 0.75f, 0});
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->size = {2, 1.5f, 2};
    box->isTrigger = true;
    Object("Stand", {0, 0, 0.5f}, volume);  // world position, on the deck
    auto* check = volume->AddComponent<PlatformCheck>();
    Frame();
    return check;
  }
  // A jump pad volume at `at`, `height` tall.
  FrontColDetect* Pad(Vec3 at, float height) {
    engine::GameObject* volume = Object("Pad", at);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->size = {2, height, 2};
    box->isTrigger = true;
    auto* pad = volume->AddComponent<FrontColDetect>();
    Frame();
    return pad;
  }
  // Starts from the present speed and samples after every frame, so a throw that gravity soon eats
  // away is still caught. The result is negative if the body falls the whole time.
  float HighestRise(double seconds) {
    float best = SoldierBody()->velocity().y;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frame();
      best = std::max(best, SoldierBody()->velocity().y);
    }
    return best;
  }
};

TEST_F(PlatformTest, AnEntryWithLean29KeepsTheCharacterAndRestsItOnTheStand) {
  Build();
  PlatformCheck* rest = Platform();
  // Hidden beforehand, so that the alpha of 1 checked below shows the platform brought it back.
  JumpGroup()->Hide();
  Place({0, 2.2f, 0}, WithLean(29));
  Frames(30);
  ASSERT_FALSE(rest->OneTimeCheck);
  EXPECT_TRUE(rest->collided);
  EXPECT_EQ(rest->PlayerRef.get(), SoldierObject());
  EXPECT_EQ(rest->PlayerScriptRef.get(), Handle());
  EXPECT_TRUE(LogStartsWith("Orignal Rotation29"));
  EXPECT_TRUE(engine::Log::Contains("True In Range"));
  EXPECT_TRUE(Anim()->GetBool("land"));
  EXPECT_EQ(SoldierObject()->rotation().x, 0.0f);  // upright at once
  EXPECT_EQ(JumpGroup()->alpha, 1.0f);              // the jump button is back
  EXPECT_TRUE(JumpGroup()->interactable && JumpGroup()->blocksRaycasts);
  EXPECT_TRUE(SoldierObject()->activeSelf());
  EXPECT_FALSE(SoldierBody()->isKinematic);

  // Up to here the body is still under physics. The stand is at z = 0.5 and he was dropped at z =
  // 0, so the position check below proves he was moved there.
  RunFor(2.0);
  EXPECT_TRUE(engine::Log::Contains("PlayerSpawn2"));
  EXPECT_TRUE(SoldierBody()->isKinematic);
  EXPECT_NEAR(glm::length(SoldierObject()->position() - Vec3(0, 0, 0.5f)), 0, 1e-4f);
  EXPECT_FALSE(Anim()->GetBool("land"));
  EXPECT_TRUE(Anim()->GetBool("stndidl"));
  RunFor(1.0);
  EXPECT_FALSE(Anim()->GetBool("stndidl"));
}

TEST_F(PlatformTest, AnEntryLeaningTooFarLoses) {
  Build();
  PlatformCheck* rest = Platform();
  Place({0, 2.2f, 0}, WithLean(-31));
  Frames(30);
  EXPECT_FALSE(rest->collided);
  EXPECT_TRUE(engine::Log::Contains("Collided"));
  EXPECT_FALSE(SoldierObject()->activeSelf());
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
}

TEST_F(PlatformTest, LeavingRearmsThePlatformButJumpingFromItDoesNot) {
  Build();
  PlatformCheck* rest = Platform();
  Place({0, 2.2f, 0}, WithLean(0));
  RunFor(2.5);
  ASSERT_TRUE(SoldierBody()->isKinematic);
  // The jump press hands the body back to physics inside the volume: no new entry.
  input::VirtualInput::Press("Jump");
  Frames(3);
  EXPECT_FALSE(SoldierBody()->isKinematic);
  EXPECT_FALSE(rest->OneTimeCheck);
  input::VirtualInput::Release("Jump");
  bool left = false;
  for (int i = 0; i < 60 && !left; ++i) {
    Frame();
    // The volume ends at y = 0.75 + 0.75 = 1.5, so 1.6 is just above it.
    left = SoldierObject()->position().y > 1.6f;  // out of the volume
  }
  ASSERT_TRUE(left);
  EXPECT_TRUE(rest->OneTimeCheck);
}

TEST_F(PlatformTest, AJumpPadThrowsACharacterThatStaysFor0_3Seconds) {
  Build();
  gm().CurrentGameState = GameState::GameResumed;
  StaticBox("Deck", {0, -0.1f, 0}, {2, 0.2f, 2});
  Pad({0, 0.5f, 0}, 1);
  // A height of 0.05 is already within the pad's span of 0 to 1, so the wait starts at once and
  // the 0.5 s watched outlasts it.
  Place({0, 0.05f, 0}, engine::kIdentityQuat);
  EXPECT_NEAR(HighestRise(0.5), 18 / kMass, 0.5f);
}

TEST_F(PlatformTest, LeavingAJumpPadBefore0_3SecondsGivesNoThrow) {
  Build();
  gm().CurrentGameState = GameState::GameResumed;
  FrontColDetect* pad = Pad({0, 0, 0}, 0.4f);
  // Falls through the thin volume in well under 0.3 s.
  Place({0, 0.5f, 0}, engine::kIdentityQuat);
  // The first sample is this -6 and gravity only lowers it, so a result of 0 or more would mean a
  // push. Starting from rest, the first sample would be 0 and the check would fail.
  SoldierBody()->SetVelocity({0, -6, 0});
  EXPECT_LT(HighestRise(0.6), 0.0f);
  EXPECT_TRUE(pad->OneTimeCheck);
  EXPECT_FALSE(pad->ForceJumpCheck);
}

TEST_F(PlatformTest, AJumpPadWaitsForPlayToBeResumed) {
  Build();
  ASSERT_EQ(gm().CurrentGameState, GameState::None);
  StaticBox("Deck", {0, -0.1f, 0}, {2, 0.2f, 2});
  Pad({0, 0.5f, 0}, 1);
  Place({0, 0.05f, 0}, engine::kIdentityQuat);
  // Not zero, to leave room for a small bounce as he settles on the deck.
  EXPECT_LT(HighestRise(0.5), 0.5f);
}

}  // namespace
