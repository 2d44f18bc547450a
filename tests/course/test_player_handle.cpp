#include <gtest/gtest.h>

#include "CourseScene.h"
#include "engine/Log.h"
#include "gameplay/course/LevelFailCheck.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/Parachute.h"
#include "gameplay/course/Shield.h"
#include "gameplay/session/StorePowers.h"
#include "input/VirtualInput.h"

using namespace course_test;
using input::VirtualInput;
using TolvarInteractive::Ludora::GameController::StorePowers;
using TolvarInteractive::Shared::GameState;

namespace {

class PlayerHandleTest : public CourseTest {
 protected:
  // The frame between press and release lets the game see the button held; without it the two
  // would fall into the same frame.
  void Tap(const char* button) {
    VirtualInput::Press(button);
    Frame();
    VirtualInput::Release(button);
    Frame();
  }
  // The velocity the next physics step adds beyond gravity.
  Vec3 NextStepPush() {
    // Gravity's share, g x kDt, is taken off so that only the push is left. This holds only while
    // the body touches nothing, since a contact would change the velocity too.
    const Vec3 before = SoldierBody()->velocity();
    Step();
    return SoldierBody()->velocity() - before - engine::Physics::gravity() * kDt;
  }
};

TEST_F(PlayerHandleTest, StartFindsItsBodyAndTheController) {
  Build();
  EXPECT_EQ(Handle()->PlayerRb.get(), SoldierBody());
  EXPECT_EQ(Handle()->ControllerIns.get(), Controller());
}

// Boundaries of the push bands: the open intervals (-40, -20) and (-60, -40).
TEST(JumpPushTest, BandsAreOpenIntervals) {
  const struct {
    float a, push;
  } cases[] = {{0, 0},      {-19.9f, 0}, {-20, 0},   {-20.1f, -50}, {-30, -50}, {-39.9f, -50},
               {-40, 0},    {-40.1f, -100}, {-50, -100}, {-59.9f, -100}, {-60, 0}, {-70, 0}, {30, 0}};
  // Exact comparison also covers the gap between the bands: -39.9 gives -50, -40 gives 0 and -40.1
  // gives -100.
  for (const auto& c : cases) EXPECT_EQ(PlayerHandle::JumpPush(c.a), c.push) << "a = " << c.a;
}

struct LeanCase {
  float a;
  float push;
};
// GoogleTest finds this by argument type and uses it to show the case in a failure message,
// instead of the raw bytes of the struct.
void PrintTo(const LeanCase& c, std::ostream* os) { *os << "lean " << c.a << ", push " << c.push; }
class JumpPushBandTest : public PlayerHandleTest, public testing::WithParamInterface<LeanCase> {};

// The release adds (0, JumpSpeed, push) as a force for one physics step: dv = F x step / m.
TEST_P(JumpPushBandTest, ReleaseAddsTheForceForOneStep) {
  Build();
  // Set before the press, so the lean is in place when the jump's push is worked out from it.
  SoldierObject()->SetRotation(WithJumpLean(GetParam().a));
  VirtualInput::Press("Jump");
  Frame();
  EXPECT_FALSE(SoldierBody()->isKinematic);
  EXPECT_TRUE(Anim()->GetBool("flipsit"));
  VirtualInput::Release("Jump");
  Frame();
  EXPECT_TRUE(Anim()->GetBool("jump"));
  // Must come straight after the release's frame, because the force lasts a single step. For a
  // lean of -30 the expected dv.z is -50 x kDt / kMass.
  const Vec3 dv = NextStepPush();
  EXPECT_NEAR(dv.y, kJumpSpeed * kDt / kMass, 1e-3f);
  EXPECT_NEAR(dv.z, GetParam().push * kDt / kMass, 1e-4f);
  // Only one step: the next adds nothing.
  EXPECT_NEAR(glm::length(NextStepPush()), 0, 1e-4f);
}

// One lean inside each band and one outside at either end. Test names may not hold a minus sign,
// so -30 becomes LeanMinus30.
INSTANTIATE_TEST_SUITE_P(Leans, JumpPushBandTest,
                         testing::Values(LeanCase{-10, 0}, LeanCase{-30, -50}, LeanCase{-50, -100}, LeanCase{-70, 0}),
                         [](const auto& info) { return "LeanMinus" + std::to_string(static_cast<int>(-info.param.a)); });

TEST_F(PlayerHandleTest, JumpHidesTheJumpButtonAndSoundsOnlyOnce) {
  Build();
  Tap("Jump");
  EXPECT_EQ(JumpGroup()->alpha, 0.0f);
  EXPECT_FALSE(JumpGroup()->interactable || JumpGroup()->blocksRaycasts);
  EXPECT_EQ(Channel()->oneShotCount(), 1);
  EXPECT_FALSE(Handle()->JumpSoundCheck);
  // Tap works the virtual button directly, so the hidden jump button does not block this second
  // jump; the sound count stays at 1 because JumpSoundCheck is already false.
  Tap("Jump");
  EXPECT_EQ(Channel()->oneShotCount(), 1);
}

TEST_F(PlayerHandleTest, RotateBackSpinsTopTowardsMinusZAndRecordsTheBackFlip) {
  Build(course_test::Scene(0, "FreezePositionX"));
  Controller()->FrontFlipCheck = true;
  Tap("Jump");
  VirtualInput::Press("RotateBack");
  Frames(10);
  EXPECT_TRUE(Anim()->GetBool("flip"));
  EXPECT_TRUE(Controller()->BackFlipCheck);
  EXPECT_FALSE(Controller()->FrontFlipCheck);
  EXPECT_LT(SoldierBody()->angularVelocity().x, -0.5f);
  VirtualInput::Release("RotateBack");
  Frame();
  EXPECT_FALSE(Anim()->GetBool("flip"));
}

TEST_F(PlayerHandleTest, BothRotateButtonsCancelAndRecordTheFrontFlip) {
  Build(course_test::Scene(0, "FreezePositionX"));
  Tap("Jump");
  VirtualInput::Press("RotateBack");
  VirtualInput::Press("RotateFront");
  Frames(10);
  EXPECT_NEAR(SoldierBody()->angularVelocity().x, 0, 1e-4f);
  EXPECT_TRUE(Controller()->FrontFlipCheck);
  EXPECT_FALSE(Controller()->BackFlipCheck);
  EXPECT_TRUE(Anim()->GetBool("flip"));
}

TEST_F(PlayerHandleTest, FailureLeavesARagdollWhereTheCharacterWas) {
  Build();
  const Vec3 at{0, 3, -4};
  Place(at, WithLean(10));
  Handle()->PlaneCollideCall();
  EXPECT_FALSE(SoldierObject()->activeSelf());
  // Now false, which marks the failure as already handled when the call is repeated below.
  EXPECT_FALSE(Handle()->OneTimeCheck);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_EQ(Channel()->oneShotCount(), 1);
  ASSERT_EQ(LooseRagdolls(), 1);
  engine::GameObject* ragdoll = world->activeScene().Find("TestRagdoll");
  // It has to leave its parent, because a child of the hidden soldier would be hidden with him.
  EXPECT_EQ(ragdoll->parent(), nullptr);
  EXPECT_TRUE(ragdoll->activeInHierarchy());
  EXPECT_NEAR(glm::length(ragdoll->position() - at), 0, 1e-4f);

  // A second failure has no visible effect: its copy stays under the hidden character.
  Handle()->PlaneCollideCall();
  EXPECT_EQ(LooseRagdolls(), 1);
  EXPECT_EQ(Channel()->oneShotCount(), 1);
  EXPECT_FALSE(engine::Log::Contains("Game loose is being called multiple times !"));
}

TEST_F(PlayerHandleTest, TwoObstaclesInOneStepLoseOnce) {
  Build();
  // The obstacles lie evenly on both sides of z = 0, where he falls, so he meets both together.
  Obstacle("ObstacleA", {0, 1.2f, -0.2f});
  Obstacle("ObstacleB", {0, 1.2f, 0.2f});
  Place({0, 2.5f, 0}, engine::kIdentityQuat);
  Frames(30);
  EXPECT_FALSE(SoldierObject()->activeSelf());
  EXPECT_EQ(LooseRagdolls(), 1);
  EXPECT_EQ(Channel()->oneShotCount(), 1);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_FALSE(engine::Log::Contains("Game loose is being called multiple times !"));
}

TEST_F(PlayerHandleTest, TouchingTheGroundPlaneLoses) {
  Build();
  Find("Ground")->AddComponent<LevelFailCheck>();
  Place({0, -49, 0}, engine::kIdentityQuat);
  Frames(60);
  EXPECT_FALSE(SoldierObject()->activeSelf());
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  // The reference still holds after the loss because the soldier is only deactivated, not
  // destroyed.
  EXPECT_EQ(Find("Ground")->GetComponent<LevelFailCheck>()->playerref.get(), Handle());
}

TEST_F(PlayerHandleTest, ABodyWithoutAControllerOnTheGroundChangesNothing) {
  Build();
  auto* check = Find("Ground")->AddComponent<LevelFailCheck>();
  engine::GameObject* part = Ball("Part", {3, -49, 0}, 0.2f);
  // The tag alone is not enough: this ball has no PlayerHandle, so playerref stays null and the
  // game is not lost.
  part->SetTag("soldier");
  Frames(60);
  EXPECT_EQ(check->playerref.get(), nullptr);
  EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(SoldierObject()->activeSelf());
}

// ---- the store's items at work: the shield takes one crash a try and sets the soldier back
// on the deck he started from; the parachute slows one fall a try. Neither acts for a
// player who has not bought it.

class StorePowersTest : public CourseTest {};

TEST_F(StorePowersTest, TheShieldTakesOneCrashATryAndSetsTheSoldierBackOnTheDeck) {
  StorePowers::SetOwned(StorePowers::kShield);
  Build();
  SoldierObject()->AddComponent<Shield>();
  StorePowers::BeginTry(1, false);
  Frame();  // held on the deck: the shield knows where that is
  Place({0, 3, -4}, WithLean(60));
  SoldierBody()->SetVelocity({0, -6, 2});
  Handle()->Crash(CrashKind::BadLanding);

  EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(SoldierObject()->activeSelf());
  EXPECT_EQ(LooseRagdolls(), 0);
  EXPECT_NEAR(glm::length(SoldierObject()->position() - Vec3{0, 5, 0}), 0, 1e-4f);  // the spawn deck
  EXPECT_NEAR(SoldierObject()->rotation().x, 0, 1e-5f);
  EXPECT_TRUE(SoldierBody()->isKinematic);  // held still until the next jump
  EXPECT_EQ(SoldierBody()->velocity(), Vec3(0, 0, 0));
  EXPECT_TRUE(Find("UI/JumpButton")->GetComponent<ui::CanvasGroup>()->interactable);
  EXPECT_TRUE(engine::Log::Contains("Shield: the crash is taken; back on the last deck"));
  Frames(10);
  EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);

  // A checkpoint hop goes on with the same try: the next crash loses.
  StorePowers::BeginTry(1, true);
  Place({0, 3, -4}, WithLean(60));
  Handle()->Crash(CrashKind::Ground);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_EQ(LooseRagdolls(), 1);
}

TEST_F(StorePowersTest, WithoutTheShieldACrashLoses) {
  Build();
  SoldierObject()->AddComponent<Shield>();
  Frame();
  Place({0, 3, -4}, WithLean(60));
  Handle()->Crash(CrashKind::Obstacle);
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_FALSE(SoldierObject()->activeSelf());
}

// One frame, one physics step.
constexpr double kStep = 0.02;

TEST_F(StorePowersTest, TheParachuteSlowsOneFallATryAndSwingsTheSoldierUpright) {
  StorePowers::SetOwned(StorePowers::kParachute);
  Build(course_test::Scene(0, "FreezePositionX"));
  auto* chute = SoldierObject()->AddComponent<Parachute>();
  StorePowers::BeginTry(1, false);
  Place({0, 30, 0}, WithLean(40));
  // Slower than it opens for: a plain fall.
  SoldierBody()->SetVelocity({0, -4, 1});
  Frames(1, kStep);
  EXPECT_FALSE(chute->isOpen());
  SoldierBody()->SetVelocity({0, -15, 1});
  Frames(1, kStep);
  ASSERT_TRUE(chute->isOpen());
  Frames(40, kStep);
  EXPECT_GE(SoldierBody()->velocity().y, -chute->SinkSpeed - 0.25f);
  EXPECT_NEAR(SoldierBody()->velocity().z, 1, 0.2f);  // it slows the fall, not the way forward
  EXPECT_LT(std::abs(course::Lean(*SoldierObject())), 5.0f);

  // Thrown up again: it closes, and the next fall of the same try is a plain one.
  SoldierBody()->SetVelocity({0, 6, 0});
  Frames(1, kStep);
  EXPECT_FALSE(chute->isOpen());
  SoldierBody()->SetVelocity({0, -15, 0});
  Frames(5, kStep);
  EXPECT_FALSE(chute->isOpen());
  EXPECT_LT(SoldierBody()->velocity().y, -15.0f);

  // A new try: it opens again.
  StorePowers::BeginTry(1, false);
  Frames(1, kStep);
  EXPECT_TRUE(chute->isOpen());
}

TEST_F(StorePowersTest, WithoutTheParachuteAFastFallStaysFast) {
  Build();
  auto* chute = SoldierObject()->AddComponent<Parachute>();
  Place({0, 30, 0}, engine::kIdentityQuat);
  SoldierBody()->SetVelocity({0, -15, 0});
  Frames(5, kStep);
  EXPECT_FALSE(chute->isOpen());
  EXPECT_LT(SoldierBody()->velocity().y, -15.0f);
}

// Owned items are kept for later runs; the bullets and unknown names are no items for play.
TEST_F(StorePowersTest, OwnershipIsKeptAcrossRunsAndOnlyItemsForPlayCount) {
  EXPECT_FALSE(StorePowers::Owned(StorePowers::kShield));
  StorePowers::SetOwned(StorePowers::kShield);
  StorePowers::SetOwned("onehundred_bullets");
  MakeWorld();
  EXPECT_TRUE(StorePowers::Owned(StorePowers::kShield));
  EXPECT_FALSE(StorePowers::Owned(StorePowers::kParachute));
  EXPECT_FALSE(StorePowers::IsPower("onehundred_bullets"));
  EXPECT_FALSE(StorePowers::Owned("onehundred_bullets"));
  EXPECT_FALSE(StorePowers::Use(StorePowers::kParachute));
  EXPECT_TRUE(StorePowers::Use(StorePowers::kShield));
  EXPECT_FALSE(StorePowers::Use(StorePowers::kShield));
  StorePowers::BeginTry(2, false);
  EXPECT_TRUE(StorePowers::Use(StorePowers::kShield));
}

}  // namespace
