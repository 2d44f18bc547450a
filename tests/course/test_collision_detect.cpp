/*
 * Poses the soldier over a surface that carries a CollisionDetect and checks how a contact is
 * judged: a landing that counts or crashes, or a trampoline throw. Most tests build the scene, add
 * the surface, pose the soldier, then hand the judge a collision made by hand, so the outcome
 * depends on the pose alone; two let physics make the contact. Build has to come before Surface,
 * because the judge looks for the controller in the frame that Surface runs. Results are read back
 * from the judge, the soldier, the controller and the game manager.
 */
#include <gtest/gtest.h>

#include "CourseScene.h"
#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/CourseRules.h"
#include "persistence/SaveData.h"
#include "physics/Collision.h"

using namespace course_test;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::GameState;

namespace {

class CollisionDetectTest : public CourseTest {
 protected:
  // A surface with the judge; `tag` "Plane" (landing) or "tramp" (trampoline).
  CollisionDetect* Surface(const char* tag, Vec3 at = {0, 0, 0}) {
    engine::GameObject* o = StaticBox(tag, at, {4, 0.2f, 4});
    o->SetTag(tag);
    auto* judge = o->AddComponent<CollisionDetect>();
    judge->LandingSound = sound::AudioClip::Load("Sounds/Landing");
    judge->TrampJump = sound::AudioClip::Load("Sounds/TrampolineJump");
    Frame();  // its Start finds the controller
    return judge;
  }
  // Reports a contact of the soldier's collider on `child` (root when null) to the judge.
  void Touch(CollisionDetect* judge, const char* child) {
    engine::Collision c(SoldierCollider(child), SoldierBody(), {0, -3, 0}, {});
    judge->OnCollisionEnter(c);
  }
  // The comparison is exact, so a case on the edge of the window, such as 25, is not decided by
  // rounding. A failed assert here leaves only this helper; the calling test carries on.
  void Lean(float t) {
    Place({0, 1, 0}, WithLean(t));
    ASSERT_EQ(course::Lean(*SoldierObject()), t);
  }
  // The momentum change of a throw, as a velocity change of the soldier.
  Vec3 ThrowAt(CollisionDetect* trampoline, Quat world, Quat parent = engine::kIdentityQuat) {
    engine::GameObject* holder = Object("Holder", {0, 0, 0});
    holder->SetRotation(parent);
    SoldierObject()->SetParent(holder, true);
    // Set after the parenting, as a world rotation, so the local one becomes inverse(parent) *
    // world. That lets a test choose the pitch and the lean separately.
    SoldierObject()->SetRotation(world);
    SoldierBody()->isKinematic = false;
    // Hands the new pose to physics before the step runs.
    engine::Physics::SyncTransforms();
    Step();
    // Read after the step, so gravity's share of it is not counted as part of the throw.
    const Vec3 before = SoldierBody()->velocity();
    engine::Collision c(SoldierCollider(), SoldierBody(), {0, -3, 0}, {});
    trampoline->OnCollisionEnter(c);
    // No step runs between the two readings, so the difference is what the contact itself did.
    // Multiplied by the mass it is the impulse.
    return (SoldierBody()->velocity() - before) * kMass;
  }
};

struct LandingCase {
  float t;
  bool counts;
  float window = 25;  // the level's landing window
};
// GoogleTest finds this by argument lookup and prints the case in words when it fails.
void PrintTo(const LandingCase& c, std::ostream* os) {
  *os << "lean " << c.t << " in window " << c.window << (c.counts ? ", counts" : ", a crash");
}
class LandingLeanTest : public CollisionDetectTest, public testing::WithParamInterface<LandingCase> {};

TEST_P(LandingLeanTest, OnlyAnUprightLandingCounts) {
  Build();
  CollisionDetect* plane = Surface("Plane");
  // The judge's Start has already run in Surface, so these cases pass only if the window is looked
  // up at the contact.
  Controller()->Levels.at(0).LandingWindow = GetParam().window;
  Lean(GetParam().t);
  Touch(plane, "Legs");
  if (GetParam().counts) {
    EXPECT_TRUE(plane->collided);
    EXPECT_EQ(plane->ColObj.get(), SoldierObject());
    EXPECT_TRUE(Anim()->GetBool("land"));
    EXPECT_EQ(SoldierBody()->constraints, engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(Channel()->oneShotCount(), 1);  // the landing sound, on the character's camera channel
    EXPECT_TRUE(SoldierObject()->activeSelf());
  } else {
    EXPECT_FALSE(plane->collided);
    EXPECT_FALSE(SoldierObject()->activeSelf());
    EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  }
}

// The edge itself is outside: 24 counts and 25 crashes. With a window of 0, a lean of 24 could not
// count if the 0 were used, and with 120, a lean of 30 would count if the 120 were used; both
// results show 25 in force.
INSTANTIATE_TEST_SUITE_P(Edges, LandingLeanTest,
                         testing::Values(LandingCase{0, true}, LandingCase{24, true}, LandingCase{-24, true},
                                         LandingCase{25, false}, LandingCase{-25, false}, LandingCase{60, false},
                                         // A level's designers may widen the window...
                                         LandingCase{34, true, 35}, LandingCase{-34, true, 35},
                                         LandingCase{36, false, 35},
                                         // ...but not to nothing or past a right angle: the rules' 25 holds.
                                         LandingCase{24, true, 0}, LandingCase{30, false, 0},
                                         LandingCase{24, true, 120}, LandingCase{30, false, 120}),
                         [](const auto& info) {
                           // Test names may not contain a minus sign, so -24 in window 25 becomes
                           // LeanMinus24Window25. The window has to be part of the name because a
                           // lean of 24 occurs with three different windows.
                           const int t = static_cast<int>(info.param.t);
                           return "Lean" + (t < 0 ? "Minus" + std::to_string(-t) : std::to_string(t)) + "Window" +
                                  std::to_string(static_cast<int>(info.param.window));
                         });

TEST_F(CollisionDetectTest, ACountedLandingOnTheLastCheckpointWinsTheLevelASecondLater) {
  Build();
  CollisionDetect* plane = Surface("Plane");
  Lean(10);
  Touch(plane, "Legs");
  // The two runs bracket the delay: nothing is won at 0.9 seconds, and the win is in by 1.1.
  RunFor(0.9);
  EXPECT_EQ(gm().Objectives, 1);
  RunFor(0.2);
  EXPECT_EQ(gm().Objectives, 0);
  EXPECT_EQ(SaveData::Instance()->Level, 2);
}

TEST_F(CollisionDetectTest, ACountedLandingBeforeTheLastCheckpointRestartsTheScene) {
  Build(course_test::Scene(1));
  CollisionDetect* plane = Surface("Plane");
  Lean(0);
  Touch(plane, "Legs");
  RunFor(1.03);  // the hop has begun; its flash still covers the old scene
  EXPECT_TRUE(gm().FirstStartCheck);
  EXPECT_TRUE(Controller()->StartLoadNextScene);
  // The objective is still open, where a landing on the last checkpoint would have closed it by
  // 1.1 seconds.
  EXPECT_EQ(gm().Objectives, 1);
}

TEST_F(CollisionDetectTest, TheLandedCharacterIsStraightenedFrameByFrame) {
  Build();
  CollisionDetect* plane = Surface("Plane");
  Lean(20);
  Touch(plane, "Legs");
  // The quaternion's x shrinks to 0 as the pitch goes; the absolute value makes the check
  // independent of the direction of the lean.
  float previous = std::abs(SoldierObject()->rotation().x);
  for (int i = 0; i < 5; ++i) {
    Frame();
    const float now = std::abs(SoldierObject()->rotation().x);
    EXPECT_LT(now, previous);
    previous = now;
  }
  // A frame of half a second or more lands it upright at once, and the judge lets go.
  world->maximumDeltaTime = 1;
  Frame(0.5);
  // Compared exactly, since the straightening has to arrive here and not just come close.
  EXPECT_EQ(SoldierObject()->rotation().x, 0.0f);
  EXPECT_FALSE(plane->collided);
}

TEST_F(CollisionDetectTest, OnlySoldierPartsAreJudgedOnALandingSurface) {
  Build();
  CollisionDetect* plane = Surface("Plane");
  // A lean of 60 would crash if it were judged, so a soldier still active shows that the contact
  // was ignored.
  Lean(60);
  Touch(plane, nullptr);  // the root's own collider, tagged "Player"
  EXPECT_TRUE(SoldierObject()->activeSelf());
  EXPECT_FALSE(plane->collided);
}

TEST_F(CollisionDetectTest, AFallOntoALandingSurfaceIsJudgedByPhysics) {
  Build();
  CollisionDetect* plane = Surface("Plane", {0, 0, 0});
  Place({0, 1.5f, 0}, WithLean(5));
  Frames(60);
  // The flag drops once he is upright, so this reads it while he is still being straightened.
  EXPECT_TRUE(plane->collided);
  EXPECT_TRUE(SoldierObject()->activeSelf());
}

TEST_F(CollisionDetectTest, AHeadFirstFallOntoALandingSurfaceLoses) {
  Build();
  Surface("Plane", {0, 0, 0});
  // Upside down: the head trigger meets the surface before any soldier part.
  Place({0, 2.2f, 0}, Quat(0, 1, 0, 0));
  Frames(60);
  EXPECT_FALSE(SoldierObject()->activeSelf());
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
}

// The pitch limits are included: 80 and 270 pass, 80.5 and 269 do not. The lean limits are
// excluded: 79 passes and 80 fails, and on the other side -89 passes and -90 fails.
TEST(TrampolineRuleTest, AcceptsPitchAndLeanWithinTheirRanges) {
  const struct {
    float e, t;
    bool ok;
  } cases[] = {{0, 0, true},     {80, 0, true},   {80.5f, 0, false}, {85, 0, false},  {85, 5, false},
               {269, 5, false},  {270, 5, true},  {300, 5, true},   {360, 5, true},  {300, 79, true},
               {300, 80, false}, {10, -89, true}, {10, -90, false}};
  for (const auto& c : cases)
    EXPECT_EQ(CollisionDetect::TrampolineAccepts(c.e, c.t), c.ok) << "e = " << c.e << ", t = " << c.t;
}

// The parent takes the whole pitch, which leaves the local lean at 0, so only the pitch can be the
// reason for the loss.
TEST_F(CollisionDetectTest, APitchOf85DegreesOnATrampolineLoses) {
  Build();
  CollisionDetect* tramp = Surface("tramp");
  // About 85 degrees forward in the world, upright locally.
  ThrowAt(tramp, engine::QuatFromEuler({85, 0, 0}), engine::QuatFromEuler({85, 0, 0}));
  EXPECT_FALSE(SoldierObject()->activeInHierarchy());
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
}

TEST_F(CollisionDetectTest, AnUprightCharacterIsThrownStraightUp) {
  Build();
  CollisionDetect* tramp = Surface("tramp");
  Controller()->BackFlipCheck = true;
  // e = 300 in the world, t = 5 locally: the parent carries the rest of the pitch.
  const Quat local = WithLean(5);
  const Quat world = engine::QuatFromEuler({300, 0, 0});
  // Solves parent * local = world for the parent, which gives a world pitch of 300 with a local
  // lean of 5.
  const Vec3 j = ThrowAt(tramp, world, world * glm::inverse(local));
  EXPECT_NEAR(course::PitchDegrees(*SoldierObject()), 300, 0.01f);
  EXPECT_NEAR(course::Lean(*SoldierObject()), 5, 0.01f);
  EXPECT_NEAR(j.x, 0, 1e-3f);
  EXPECT_NEAR(j.y, 18, 1e-3f);
  EXPECT_NEAR(j.z, 0, 1e-3f);
  EXPECT_TRUE(Controller()->BackFlipCheck);  // the upright throw does not use the flip
  EXPECT_TRUE(Anim()->GetBool("trmpjmp"));
  EXPECT_EQ(Channel()->oneShotCount(), 1);
  // The animator flag is a pulse: set by the contact and cleared by the next frame.
  Frame();
  EXPECT_FALSE(Anim()->GetBool("trmpjmp"));
}

struct FlipCase {
  float t;
  bool back, front;
  Vec3 impulse;
};
void PrintTo(const FlipCase& c, std::ostream* os) {
  *os << (c.back ? "back flip" : c.front ? "front flip" : "no flip") << ", lean " << c.t << ", impulse ("
      << c.impulse.x << ", " << c.impulse.y << ", " << c.impulse.z << ")";
}
class TrampolineFlipTest : public CollisionDetectTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(TrampolineFlipTest, TheRecordedFlipDecidesTheThrowAndIsUsedUp) {
  const FlipCase& c = GetParam();
  Build();
  CollisionDetect* tramp = Surface("tramp");
  Controller()->BackFlipCheck = c.back;
  Controller()->FrontFlipCheck = c.front;
  // The parent is left at identity, so the world and local rotations are the same.
  const Vec3 j = ThrowAt(tramp, WithLean(c.t));
  EXPECT_NEAR(j.y, c.impulse.y, 1e-3f);
  EXPECT_NEAR(j.z, c.impulse.z, 1e-3f);
  EXPECT_FALSE(Controller()->BackFlipCheck);
  EXPECT_FALSE(Controller()->FrontFlipCheck);
  // The next contact without a new flip throws nothing.
  engine::Collision again(SoldierCollider(), SoldierBody(), {0, -3, 0}, {});
  // No step runs before the second contact, so any change in velocity could come only from the
  // judge.
  const Vec3 before = SoldierBody()->velocity();
  tramp->OnCollisionEnter(again);
  EXPECT_NEAR(glm::length(SoldierBody()->velocity() - before), 0, 1e-5f);
}

// The push along z grows with the size of the lean, not its sign: 20 and -20 both give -0.5, while
// 40 gives -4. A front flip gives height only. Without a flip a lean of 20 gets nothing, although
// the upright case at 5 is thrown without using one.
INSTANTIATE_TEST_SUITE_P(Flips, TrampolineFlipTest,
                         testing::Values(FlipCase{20, true, false, {0, 20, -0.5f}},
                                         FlipCase{40, true, false, {0, 20, -4}},
                                         FlipCase{-20, true, false, {0, 20, -0.5f}},
                                         FlipCase{20, false, true, {0, 20, 0}},
                                         FlipCase{20, false, false, {0, 0, 0}}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           return std::string(p.back ? "Back" : p.front ? "Front" : "None") + "Lean" +
                                  (p.t < 0 ? "Minus" : "") + std::to_string(static_cast<int>(std::abs(p.t)));
                         });

}  // namespace
