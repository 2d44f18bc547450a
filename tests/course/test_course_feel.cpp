// The course's feel on top of its rules: landing grades, flip counting, the slow motion
// of a crash, idle spin damping and the loss reason of each kind of crash.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "CourseScene.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/FlightRing.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/course/FlipCounter.h"
#include "gameplay/course/LandingGrade.h"
#include "gameplay/course/LevelFailCheck.h"
#include "gameplay/session/LevelRun.h"
#include "input/VirtualInput.h"
#include "physics/Collision.h"

using namespace course_test;
using input::VirtualInput;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Shared::GameState;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- Grades ----------------------------------------------------------------------------

struct GradeCase {
  float pitch;
  bool counted;
  course::LandingGrade grade;
};
void PrintTo(const GradeCase& c, std::ostream* os) {
  *os << c.pitch << " degrees, " << (c.counted ? "counted" : "not counted");
}
class LandingGradeTest : public testing::TestWithParam<GradeCase> {};

TEST_P(LandingGradeTest, PerfectWithinEightDegreesGoodElsewhereInTheWindow) {
  EXPECT_EQ(course::GradeLanding(GetParam().pitch, GetParam().counted), GetParam().grade);
}
INSTANTIATE_TEST_SUITE_P(Pitches, LandingGradeTest,
                         testing::Values(GradeCase{0, true, course::LandingGrade::Perfect},
                                         GradeCase{8, true, course::LandingGrade::Perfect},
                                         GradeCase{-8, true, course::LandingGrade::Perfect},
                                         GradeCase{8.1f, true, course::LandingGrade::Good},
                                         GradeCase{-8.1f, true, course::LandingGrade::Good},
                                         GradeCase{20, true, course::LandingGrade::Good},
                                         GradeCase{0, false, course::LandingGrade::Missed},
                                         GradeCase{40, false, course::LandingGrade::Missed}),
                         [](const auto& info) {
                           const int p = static_cast<int>(std::lround(info.param.pitch * 10));
                           return (p < 0 ? "Minus" + std::to_string(-p) : std::to_string(p)) + "Tenths" +
                                  (info.param.counted ? "Counted" : "NotCounted");
                         });

TEST(LandingWordsTest, NameTheGradeAndEachKindOfFlip) {
  EXPECT_EQ(course::GradeWord(course::LandingGrade::Perfect), "PERFECT");
  EXPECT_EQ(course::GradeWord(course::LandingGrade::Good), "GOOD");
  EXPECT_EQ(course::GradeWord(course::LandingGrade::Missed), "");
  EXPECT_EQ(course::FlipWords(1, true), "+1 BACKFLIP");
  EXPECT_EQ(course::FlipWords(2, false), "+2 FRONTFLIP");
  EXPECT_EQ(course::FlipWords(0, true), "");
}

// --- Flips -----------------------------------------------------------------------------

struct TurnCase {
  const char* name;
  float degrees;  // net turn, negative backwards, made in steps of 6 degrees
  int back, front;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
class FlipCountTest : public testing::TestWithParam<TurnCase> {};

// The pitch seen frame by frame never shows more than half a turn; the counter adds up.
TEST_P(FlipCountTest, CountsWholeTurnsEitherWay) {
  course::FlipCounter counter;
  const float start = 0.1f;
  counter.Begin(start);
  const float step = (GetParam().degrees < 0 ? -6.0f : 6.0f) * kPi / 180;
  const int steps = static_cast<int>(std::lround(std::abs(GetParam().degrees) / 6));
  float angle = start;
  for (int i = 0; i < steps; ++i) {
    angle += step;
    counter.Track(std::remainder(angle, 2 * kPi));  // as a pose reads it: within half a turn
  }
  EXPECT_EQ(counter.BackFlips(), GetParam().back);
  EXPECT_EQ(counter.FrontFlips(), GetParam().front);
}
INSTANTIATE_TEST_SUITE_P(Turns, FlipCountTest,
                         testing::Values(TurnCase{"NoTurn", 0, 0, 0}, TurnCase{"HalfBack", -180, 0, 0},
                                         TurnCase{"ShortOfTheSlack", -324, 0, 0},
                                         TurnCase{"WithinTheSlack", -336, 1, 0}, TurnCase{"OneBack", -360, 1, 0},
                                         TurnCase{"TwoAndABitBack", -780, 2, 0},
                                         TurnCase{"OneFront", 360, 0, 1}, TurnCase{"ThreeFront", 1080, 0, 3},
                                         TurnCase{"AlmostTwoFront", 660, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlipCounterTest, TurningBackAndForthCancelsAndAnEndedFlightCountsNoMore) {
  course::FlipCounter counter;
  counter.Begin(0);
  float angle = 0;
  for (int i = 0; i < 60; ++i) counter.Track(std::remainder(angle -= 0.105f, 2 * kPi));  // a turn back
  for (int i = 0; i < 60; ++i) counter.Track(std::remainder(angle += 0.105f, 2 * kPi));  // and forth
  EXPECT_EQ(counter.BackFlips() + counter.FrontFlips(), 0);
  counter.End();
  for (int i = 0; i < 60; ++i) counter.Track(std::remainder(angle -= 0.105f, 2 * kPi));
  EXPECT_EQ(counter.BackFlips(), 0);
  EXPECT_FALSE(counter.flying());
}

// --- The feel in a scene -----------------------------------------------------------------

class CourseFeelTest : public CourseTest {
 protected:
  CourseFeel* AddFeel() {
    engine::GameObject* o = Object("Feel", {0, 0, 0});
    auto* feel = o->AddComponent<CourseFeel>();
    Frame();
    return feel;
  }
  engine::GameObject* Ragdoll() { return Object("Body", {0, 1, 0}); }
  static course::CourseEvents& Events() { return course::CourseEvents::Get(); }
};

TEST_F(CourseFeelTest, SlowMotionReturnsToNormalSpeedAfterItsRealSeconds) {
  Build();
  CourseFeel* feel = AddFeel();
  Events().RaiseCrashed(*Ragdoll(), CrashKind::Ground);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), feel->SlowMotionScale);
  RunFor(0.3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), feel->SlowMotionScale);
  RunFor(0.2);  // easing back over the last third
  EXPECT_GT(engine::Time::timeScale(), feel->SlowMotionScale);
  EXPECT_LT(engine::Time::timeScale(), 1.0f);
  RunFor(0.15);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(feel->slowMotion());
}

// Even a slow motion down to a standstill, where no scaled second ever passes, ends.
TEST_F(CourseFeelTest, SlowMotionAtAStandstillStillEndsByRealTime) {
  Build();
  CourseFeel* feel = AddFeel();
  feel->SlowMotionScale = 0;
  Events().RaiseCrashed(*Ragdoll(), CrashKind::Obstacle);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  RunFor(0.65);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(CourseFeelTest, APauseDuringTheSlowMotionKeepsItsTimeScale) {
  Build();
  AddFeel();
  Events().RaiseCrashed(*Ragdoll(), CrashKind::Ground);
  RunFor(0.1);
  engine::Time::SetTimeScale(0.00001f);  // as the pause sets it
  RunFor(1.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
  EXPECT_EQ(LevelRun::Current().Falls, 1);
}

class FlightFiguresTest : public CourseFeelTest, public testing::WithParamInterface<bool> {};

// The rules keep the level's figures and follow the flight; the feel only shows the grade.
// With or without a feel in the scene, a back flip landed upright and a crash count the same.
TEST_P(FlightFiguresTest, AFlippedLandingCountsTheSameWithOrWithoutTheFeel) {
  Build();
  CourseFeel* feel = GetParam() ? AddFeel() : nullptr;
  Frame();  // the first frame begins the level's run
  std::vector<course::Landing> seen;
  Events().landed.Add(engine::HandlerKey::Named(this, "test"), [&](const course::Landing& l) { seen.push_back(l); });
  Place({0, 5, 0}, engine::kIdentityQuat);
  Events().RaiseJumped(*SoldierObject());
  EXPECT_TRUE(Events().flying());
  // A back flip, frame by frame, ending 5 degrees from upright.
  for (int i = 1; i <= 71; ++i) {
    SoldierObject()->SetRotation(engine::QuatFromEuler({-5.0f * i, 0, 0}));
    Frame();
  }
  engine::GameObject* pad = StaticBox("Pad", {0, 0, 0}, {2, 0.2f, 2});
  Events().RaiseLanded(*SoldierObject(), *pad, false);
  EXPECT_FALSE(Events().flying());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].grade, course::LandingGrade::Perfect);
  EXPECT_TRUE(seen[0].turns.flew);
  EXPECT_EQ(seen[0].turns.back, 1);
  EXPECT_EQ(seen[0].turns.front, 0);
  if (feel) {
    EXPECT_EQ(feel->grade(), "PERFECT\n+1 BACKFLIP");
  }
  EXPECT_EQ(LevelRun::Current().Flips, 1);
  EXPECT_EQ(LevelRun::Current().PerfectLandings, 1);
  EXPECT_EQ(LevelRun::Current().Landings, 1);
  Events().RaiseCrashed(*Ragdoll(), CrashKind::Obstacle);
  EXPECT_EQ(LevelRun::Current().Falls, 1);
  Events().landed.Remove(engine::HandlerKey::Named(this, "test"));
}
INSTANTIATE_TEST_SUITE_P(Feel, FlightFiguresTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "WithTheFeel" : "WithoutTheFeel"); });

// A flight that ended while held in place (put back on a deck) counts no turns.
TEST_F(CourseFeelTest, AFlightHeldInPlaceEndsWithoutTurns) {
  Build();
  Place({0, 5, 0}, engine::kIdentityQuat);
  Events().RaiseJumped(*SoldierObject());
  SoldierBody()->isKinematic = true;
  Frame();
  EXPECT_FALSE(Events().flying());
  int thrown = 0;
  Events().thrown.Add(engine::HandlerKey::Named(this, "test"), [&](const course::Throw& t) {
    ++thrown;
    EXPECT_FALSE(t.turns.flew);
  });
  Events().RaiseThrown(*SoldierObject(), nullptr);
  EXPECT_EQ(thrown, 1);
  EXPECT_TRUE(Events().flying());  // the throw begins the next flight
  Events().thrown.Remove(engine::HandlerKey::Named(this, "test"));
}

// --- Idle damping --------------------------------------------------------------------------

class IdleDampingTest : public CourseTest {
 protected:
  // The spin left after a frame of one physics step with `button` held (or none), with
  // `damping`. The button is let go again in a frame of its own.
  float SpinAfterAFrame(const char* button, float damping) {
    Place({0, 20, 0}, engine::kIdentityQuat);
    Handle()->IdleAngularDamping = damping;
    SoldierBody()->SetAngularVelocity({3, 0, 0});
    if (button) VirtualInput::Press(button);
    Frame(kDt);
    const float spin = SoldierBody()->angularVelocity().x;
    if (button) VirtualInput::Release(button);
    Frame(kDt);
    return spin;
  }
};

TEST_F(IdleDampingTest, DampsTheSpinOnlyWhileNoSpinButtonIsHeld) {
  Build(course_test::Scene(0, "FreezePositionX"));
  const float free = SpinAfterAFrame(nullptr, 0);
  const float damped = SpinAfterAFrame(nullptr, 4);
  EXPECT_LT(damped, free * 0.97f);
  EXPECT_GT(damped, 0);
  for (const char* button : {"RotateBack", "RotateFront"}) {
    const float held = SpinAfterAFrame(button, 0);
    EXPECT_FLOAT_EQ(SpinAfterAFrame(button, 4), held) << button;
  }
}

TEST(DampedSpinTest, DiesAwayByTheFactorOfItsTime) {
  EXPECT_FLOAT_EQ(PlayerHandle::DampedSpin(2, 0, 0.1f), 2);
  EXPECT_FLOAT_EQ(PlayerHandle::DampedSpin(2, 3, 0), 2);
  EXPECT_NEAR(PlayerHandle::DampedSpin(2, 3, 0.1f), 2 * std::exp(-0.3f), 1e-6f);
}

// --- Loss reasons ----------------------------------------------------------------------------

enum class How { Obstacle, Ground, BadLanding };
struct ReasonCase {
  How how;
  bool designed;  // the character names its reasons (else all are 0, as the rules have it)
  int reason;
};
void PrintTo(const ReasonCase& c, std::ostream* os) {
  *os << (c.how == How::Obstacle ? "obstacle" : c.how == How::Ground ? "ground" : "bad landing")
      << (c.designed ? ", designed reasons" : ", default reasons");
}
class CrashReasonTest : public CourseTest, public testing::WithParamInterface<ReasonCase> {};

// The controller has no reasons to show, so its error names the index it was given.
TEST_P(CrashReasonTest, EachKindOfCrashReportsItsOwnReason) {
  Build();
  Controller()->EnableReason = true;
  if (GetParam().designed) Handle()->Reasons = LossReasons{1, 2, 3};
  switch (GetParam().how) {
    case How::Obstacle:
      Obstacle("Wall", {0, 1.2f, 0});
      Place({0, 2.5f, 0}, engine::kIdentityQuat);
      Frames(30);
      break;
    case How::Ground:
      Find("Ground")->AddComponent<LevelFailCheck>();
      Place({0, -49, 0}, engine::kIdentityQuat);
      course::CourseEvents::Get().RaiseJumped(*SoldierObject());  // met in flight: a missed pad
      Frames(60);
      break;
    case How::BadLanding: {
      engine::GameObject* deck = StaticBox("Deck", {0, 0, 0}, {4, 0.2f, 4});
      deck->SetTag("Plane");
      auto* judge = deck->AddComponent<CollisionDetect>();
      Frame();
      Place({0, 1, 0}, WithLean(40));
      engine::Collision c(SoldierCollider("Legs"), SoldierBody(), {0, -3, 0}, {});
      judge->OnCollisionEnter(c);
      break;
    }
  }
  EXPECT_EQ(gm().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(engine::Log::Contains("Game over reason for index " + std::to_string(GetParam().reason) +
                                    " does not exist !"));
}
INSTANTIATE_TEST_SUITE_P(Kinds, CrashReasonTest,
                         testing::Values(ReasonCase{How::Obstacle, true, 3}, ReasonCase{How::Ground, true, 2},
                                         ReasonCase{How::BadLanding, true, 1}, ReasonCase{How::Obstacle, false, 0},
                                         ReasonCase{How::Ground, false, 0}, ReasonCase{How::BadLanding, false, 0}),
                         [](const auto& info) {
                           const char* how = info.param.how == How::Obstacle ? "Obstacle"
                                             : info.param.how == How::Ground ? "Ground"
                                                                             : "BadLanding";
                           return std::string(how) + (info.param.designed ? "Designed" : "Default");
                         });

// --- Standing still where no jump is offered -------------------------------------------------

struct StillCase {
  const char* what;
  float delay;   // the character's StillJumpDelay
  float lean;    // how he lies on the deck
  bool offered;  // the jump is offered in the end
  bool lost;     // the level is lost in the end
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.what; }
class StillJumpTest : public CourseTest, public testing::WithParamInterface<StillCase> {};

// A deck that is no landing piece (as the one just past a pad): after the delay, an upright
// soldier gets his jump back and a crooked one fails; not before, and never without a delay.
TEST_P(StillJumpTest, ActsOnlyAfterTheDelayOfStandingStill) {
  const StillCase& c = GetParam();
  Build();
  StaticBox("Deck", {0, 0, 0}, {4, 0.2f, 4});
  Handle()->StillJumpDelay = c.delay;
  Place({0, 1, 0}, WithLean(c.lean));
  JumpGroup()->Hide();
  Frames(30);  // he comes to rest on the deck
  EXPECT_FALSE(JumpGroup()->interactable) << "acted before the delay";
  EXPECT_NE(gm().CurrentGameState, GameState::GameLoose);
  Frames(240);
  EXPECT_EQ(JumpGroup()->interactable, c.offered);
  EXPECT_EQ(gm().CurrentGameState == GameState::GameLoose, c.lost);
}
INSTANTIATE_TEST_SUITE_P(Cases, StillJumpTest,
                         testing::Values(StillCase{"upright, offered", 1.5f, 0, true, false},
                                         StillCase{"lying, fails", 1.5f, 70, false, true},
                                         StillCase{"no delay, left alone", 0, 0, false, false}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                           return name;
                         });

// --- The ring's window -------------------------------------------------------------------------

struct RingCase {
  const char* what;
  bool trampoline;  // the next piece is a trampoline (else a landing pad)
  float lean;
  bool backFlip;    // the last spin was a back flip
  bool green;
  float window = 25;  // the level's landing window
};
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.what; }
class RingWindowTest : public CourseFeelTest, public testing::WithParamInterface<RingCase> {};

// Towards a pad the ring shows the landing window; towards a trampoline, the lean and spin
// that give the long throw, since an upright landing there only bounces in place.
TEST_P(RingWindowTest, IsGreenWhereTheNextPieceWantsHim) {
  const RingCase& c = GetParam();
  Build();
  CourseFeel* feel = AddFeel();
  feel->Ring = Object("Ring", {0, 0, 0})->AddComponent<FlightRing>();
  engine::GameObject* next = StaticBox("Next", {0, 0, -5}, {3, 0.4f, 3});
  next->SetTag(c.trampoline ? "tramp" : "Plane");
  next->AddComponent<CollisionDetect>();
  Frame();
  Controller()->Levels.at(0).LandingWindow = c.window;
  Place({0, 5, 0}, WithLean(c.lean));
  Controller()->BackFlipCheck = c.backFlip;
  Events().RaiseJumped(*SoldierObject());
  Frame();
  ASSERT_TRUE(feel->Ring->shown());
  EXPECT_EQ(feel->Ring->green(), c.green);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RingWindowTest,
    testing::Values(RingCase{"pad, upright", false, 0, false, true}, RingCase{"pad, leaning", false, 35, true, false},
                    RingCase{"trampoline, upright", true, 0, true, false},
                    RingCase{"trampoline, leaning back after a back flip", true, 35, true, true},
                    RingCase{"trampoline, leaning after a front flip", true, 35, false, false},
                    RingCase{"trampoline, too far over", true, 85, true, false},
                    // A level that counts a wider lean shows it; the trampoline's throw keeps its own.
                    RingCase{"pad, leaning inside the level's wider window", false, 30, true, true, 35},
                    RingCase{"trampoline, leaning back inside the wider window", true, 30, true, true, 35}),
    [](const auto& info) {
      std::string name = info.param.what;
      std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
      return name;
    });

}  // namespace
