/*
 * Drives a world with frames of known length and compares game time, real time and the number of
 * fixed steps. Time scale and the cap on long frames affect game time only, and fixed steps are
 * paid out of the scaled time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorldFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Time::deltaTime() is read inside each callback because its value depends on the caller: the
// fixed step in FixedUpdate, the scaled frame time in Update.
class StepCounter : public Component {
  ENGINE_COMPONENT(StepCounter)
 public:
  int fixedSteps = 0;
  std::vector<float> fixedDeltas;
  std::vector<float> updateDeltas;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDeltas.push_back(Time::deltaTime());
  }
  void Update() override { updateDeltas.push_back(Time::deltaTime()); }
};

using TimeTest = testing_support::WorldTest;

TEST_F(TimeTest, TimeScaleScalesGameTimeOnly) {
  Time::SetTimeScale(0.5f);
  // Sixty frames of 1/60 s make one real second, so half a second of game time.
  Frames(60);
  EXPECT_NEAR(Time::deltaTime(), 0.5f / 60, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6);
  EXPECT_NEAR(Time::time(), 0.5, 1e-9);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
  EXPECT_EQ(Time::frameCount(), 60);
  Time::SetTimeScale(-3);  // no running backwards
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, StallIsNotReplayedInGameTime) {
  Frame(2.0);
  EXPECT_NEAR(Time::deltaTime(), world->maximumDeltaTime, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    int frames;
    int steps;
  };
  // 0.02 s of scaled time per step from an accumulator; 60 frames are one second.
  for (Case c : {Case{1.0f, 60, 50}, Case{0.5f, 60, 25}, Case{0.00001f, 600, 0}, Case{2.0f, 30, 50}}) {
    // A new world for each case, so no scale or leftover time carries over.
    MakeWorld();
    auto* counter = CreateObject("Counter")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.scale);
    Frames(c.frames);
    // For example, 30 frames at scale 2 are 1 s, or 50 steps; 600 at 0.00001 are 0.0001 s, less
    // than one. Rounding may shift a step across the end.
    EXPECT_NEAR(counter->fixedSteps, c.steps, 1) << "time scale " << c.scale;
    for (float dt : counter->fixedDeltas) EXPECT_FLOAT_EQ(dt, Time::fixedDeltaTime());
    EXPECT_NEAR(counter->updateDeltas.back(), c.scale / 60, 1e-6);
  }
}

TEST_F(TimeTest, SlowFrameRunsABoundedNumberOfSteps) {
  auto* counter = CreateObject("Counter")->AddComponent<StepCounter>();
  Frame();
  int before = counter->fixedSteps;
  Frame(5.0);
  // Five seconds would hold 250 steps of 0.02 s.
  EXPECT_EQ(counter->fixedSteps - before, World::kMaxFixedStepsPerFrame);
  before = counter->fixedSteps;
  Frame();  // the backlog was dropped, not carried into the next frames
  EXPECT_LE(counter->fixedSteps - before, 1);
}

TEST_F(TimeTest, FrameRateTargetIsKept) {
  EXPECT_EQ(Time::targetFrameRate(), -1);
  Time::SetTargetFrameRate(60);
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_EQ(world->targetFrameRate, 60);
}

}  // namespace
