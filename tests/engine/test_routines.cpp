/*
 * Drives a component's coroutines and repeating calls through whole frames and checks the frame on
 * which each one resumes, ends or is cancelled. The coroutine bodies sit in one test component and
 * report by writing through pointers to locals of the test, so a routine must not be resumed once
 * those locals are gone. The fixture puts that component on a new object for each test. A test
 * then starts work on it, steps the world, and compares counters and frame numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Sets its flag when the routine's frame is destroyed: shows a routine really ended.
struct EndMark {
  bool* ended;
  ~EndMark() { *ended = true; }
};

class Runner : public Component {
  ENGINE_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  // Lets a test run code late in a frame, after the updates; left empty it does nothing.
  std::function<void()> onLateUpdate;
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }

  Routine Scaled(double s, bool* done) {
    co_await WaitForSeconds(s);
    *done = true;
  }
  Routine Realtime(double s, bool* done) {
    co_await WaitForSecondsRealtime(s);
    *done = true;
  }
  Routine Frames(int n, std::vector<int>* frames) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      frames->push_back(Time::frameCount());
    }
  }
  Routine Until(const bool* flag, int* resumedAt) {
    co_await WaitUntil([flag] { return *flag; });
    *resumedAt = Time::frameCount();
  }
  // Owning predicates, then more waits: each value is released exactly once.
  Routine Owning(std::shared_ptr<int> value, int* stage) {
    // The named predicate lives in the coroutine's frame, so its share of the value is held until
    // the routine ends, not just until this wait is over.
    auto positive = [value] { return *value > 0; };
    co_await WaitUntil(positive);
    *stage = 1;
    co_await WaitForAsync(std::make_shared<Done>(value));
    *stage = 2;
    co_await NextFrame();
    *stage = 3;
  }
  // The smallest thing WaitForAsync can wait on: something with isDone(). It needs a value above
  // 1, so the value 1 that passes the first wait still stops here.
  struct Done {
    explicit Done(std::shared_ptr<int> v) : value(std::move(v)) {}
    std::shared_ptr<int> value;
    bool isDone() const { return *value > 1; }
  };
  // Counts one step when started and one per resume. The loop has no exit, so the flag can only be
  // set by the frame being destroyed from outside.
  Routine Forever(bool* ended, int* steps) {
    EndMark mark{ended};
    for (;;) {
      ++*steps;
      co_await NextFrame();
    }
  }
  Routine DestroysItsObject(int* after) {
    co_await NextFrame();
    // The component is destroyed here while its coroutine is still running. What follows may use
    // only the parameter kept in the coroutine's frame, not members of the component.
    DestroyImmediate(&gameObject());
    ++*after;  // runs on to its next wait, then ends
    co_await NextFrame();
    ++*after;
  }
};

class RoutineTest : public testing_support::WorldTest {
 protected:
  RoutineTest() {
    obj = CreateObject("Runner");
    runner = obj->AddComponent<Runner>();
  }
  GameObject* obj = nullptr;
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, ScaledWaitsBarelyMoveAtTinyTimeScaleWhileRealTimeWaitsFinishOnTime) {
  // At this scale one scaled second takes 100000 real ones, so the 61 seconds run below add only
  // about 0.0006 to the scaled clock.
  Time::SetTimeScale(0.00001f);
  bool scaledDone = false, realDone = false;
  runner->StartCoroutine(runner->Scaled(1.0, &scaledDone));
  runner->StartCoroutine(runner->Realtime(1.0, &realDone));
  // 59 frames at 60 per second are about 0.983 s, just short of the wait.
  Frames(59);
  EXPECT_FALSE(realDone);
  Frame();  // one second of real time has passed
  EXPECT_TRUE(realDone);
  RunFor(60.0);
  EXPECT_FALSE(scaledDone);
  EXPECT_NEAR(Time::time(), 61 * 0.00001, 1e-6);
  Time::SetTimeScale(1.0f);
  // The scaled clock has then advanced about 0.9006 s since the wait began; the next 0.1 s carries
  // it past 1.
  RunFor(0.9);
  EXPECT_FALSE(scaledDone);
  RunFor(0.1);
  EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, TimedWaitEndsOnTheFirstFrameItsClockHasAdvancedEnough) {
  struct Case {
    double seconds;
    int frames;  // at 60 frames per second
  };
  // Three frames make 0.05 s exactly, while 0.051 s needs 3.06 frames and so ends on the fourth. A
  // wait of zero still costs one frame.
  for (Case c : {Case{0.0, 1}, Case{1.0 / 60, 1}, Case{0.05, 3}, Case{0.051, 4}, Case{1.0, 60}}) {
    bool scaled = false, real = false;
    runner->StartCoroutine(runner->Scaled(c.seconds, &scaled));
    runner->StartCoroutine(runner->Realtime(c.seconds, &real));
    int n = 0;
    // The cap turns a wait that never ends into a failed count instead of a hung test.
    while (!scaled && n < 1000) {
      Frame();
      ++n;
    }
    EXPECT_EQ(n, c.frames) << c.seconds << " s";
    EXPECT_TRUE(real) << c.seconds << " s";
  }
}

TEST_F(RoutineTest, NextFrameAndWaitUntilResumeOncePerFrame) {
  std::vector<int> frames;
  Frame();  // frame 1
  // Started after frame 1 has run, so the first resume falls in frame 2.
  runner->StartCoroutine(runner->Frames(3, &frames));
  bool flag = false;
  int resumedAt = 0;
  runner->StartCoroutine(runner->Until(&flag, &resumedAt));
  Frames(2);  // frames 2, 3
  flag = true;
  Frames(3);  // frames 4, 5, 6
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(resumedAt, 4);
}

// The value steers the routine: 0 holds it at the first wait, 1 lets it reach the second, and 2
// lets it finish.
TEST_F(RoutineTest, PredicatesOwningValuesReleaseThemOnce) {
  auto value = std::make_shared<int>(0);
  int stage = 0;
  runner->StartCoroutine(runner->Owning(value, &stage));
  Frames(2);
  EXPECT_EQ(stage, 0);
  *value = 1;
  Frame();
  EXPECT_EQ(stage, 1);
  *value = 2;
  // One frame passes the second wait and reaches stage 2; the NextFrame after it needs another to
  // reach stage 3.
  Frames(2);
  EXPECT_EQ(stage, 3);
  // Only the test's own pointer is left, so the parameter, the predicate and the Done object have
  // each let go of the value.
  EXPECT_EQ(value.use_count(), 1);
  EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(RoutineTest, StoppingEndsARoutineAtOnce) {
  bool endedA = false, endedB = false, endedC = false;
  int stepsA = 0, stepsB = 0, stepsC = 0;
  RoutineHandle a = runner->StartCoroutine(runner->Forever(&endedA, &stepsA));
  runner->StartCoroutine(runner->Forever(&endedB, &stepsB));
  EXPECT_EQ(stepsA, 1);  // runs at once up to its first wait
  Frames(2);
  EXPECT_TRUE(runner->IsRoutineRunning(a));
  runner->StopCoroutine(a);
  EXPECT_TRUE(endedA);
  EXPECT_FALSE(runner->IsRoutineRunning(a));
  EXPECT_FALSE(endedB);
  runner->StopAllCoroutines();
  EXPECT_TRUE(endedB);
  // Disabling the component does not touch its routines.
  runner->StartCoroutine(runner->Forever(&endedC, &stepsC));
  runner->SetEnabled(false);
  Frames(2);
  // One step at the start and two from the frames run while the component was disabled.
  EXPECT_EQ(stepsC, 3);
  EXPECT_FALSE(endedC);
  Frames(3);
  // The stopped routines keep the count they had: one step at the start plus two frames.
  EXPECT_EQ(stepsA, 3);
  EXPECT_EQ(stepsB, 3);
  runner->StopAllCoroutines();  // ends it while its flags still exist
  EXPECT_TRUE(endedC);
}

TEST_F(RoutineTest, HidingEndsRoutinesForGoodAndShowingDoesNotResumeThem) {
  bool ended = false;
  int steps = 0;
  runner->StartCoroutine(runner->Forever(&ended, &steps));
  Frames(2);
  obj->SetActive(false);
  EXPECT_TRUE(ended);
  obj->SetActive(true);
  Frames(3);
  // Still the count from before hiding; a routine that resumed on showing would have gone on to 6.
  EXPECT_EQ(steps, 3);
  // A hidden object cannot start one.
  obj->SetActive(false);
  bool done = false;
  // The handle returned for a refused start tests false, and the refusal is logged as a warning.
  EXPECT_FALSE(runner->StartCoroutine(runner->Scaled(0, &done)));
  EXPECT_FALSE(Lines(LogLevel::Warning).empty());
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  bool endedLater = false, endedNow = false;
  int stepsLater = 0, stepsNow = 0;
  runner->StartCoroutine(runner->Forever(&endedLater, &stepsLater));
  auto* other = CreateObject("Other")->AddComponent<Runner>();
  other->StartCoroutine(other->Forever(&endedNow, &stepsNow));
  // Destroy waits for the end of the frame, while DestroyImmediate below ends the other object's
  // routine before it returns.
  Destroy(obj);
  EXPECT_FALSE(endedLater);  // the object still answers until the end of the frame
  DestroyImmediate(&other->gameObject());
  EXPECT_TRUE(endedNow);
  Frame();
  EXPECT_TRUE(endedLater);
  // One step at the start and one in the frame at whose end the object went away.
  EXPECT_EQ(stepsLater, 2);
  EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectRunsToItsNextWaitOnly) {
  int after = 0;
  runner->StartCoroutine(runner->DestroysItsObject(&after));
  Frames(4);
  // The increment right after the destruction ran; the one behind the next wait never does,
  // however many frames follow.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedByARoutineWaitsForTheNextFrame) {
  std::vector<int> frames;
  // A static function taking its values as parameters keeps them in the coroutine's frame; a
  // lambda's captures would be lost with the lambda object.
  struct Starter {
    static Routine Run(Runner* r, std::vector<int>* frames) {
      co_await NextFrame();
      r->StartCoroutine(r->Frames(1, frames));
    }
  };
  runner->StartCoroutine(Starter::Run(runner, &frames));
  Frames(3);
  // The outer routine resumes in frame 1 and starts the inner one, which runs to its own wait at
  // once and resumes in frame 2.
  EXPECT_EQ(frames, (std::vector<int>{2}));
}

// ---- repeating calls ----------------------------------------------------------------

using RepeatTest = RoutineTest;

TEST_F(RepeatTest, ImmediatelyThenEveryScaledSecond) {
  std::vector<int> calls;
  runner->InvokeRepeating("Tick", [&] { calls.push_back(Time::frameCount()); }, 0, 1);
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  RunFor(2.0);
  // Calls are due at 0, 1 and 2 s counted from the start, not from the frame of the last call: the
  // first ran in frame 1, yet the second comes in frame 60 and not 61.
  EXPECT_EQ(calls, (std::vector<int>{1, 60, 120}));
  Time::SetTimeScale(0.5f);
  RunFor(2.0);  // one more scaled second
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_TRUE(runner->IsInvoking("Tick"));
  runner->CancelInvoke("Tick");
  EXPECT_FALSE(runner->IsInvoking("Tick"));
  RunFor(5.0);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(RepeatTest, DelayedStartAndSingleCall) {
  int repeats = 0, once = 0;
  runner->InvokeRepeating("Later", [&] { ++repeats; }, 2, 0.5f);
  runner->Invoke("Once", [&] { ++once; }, 0.5f);
  RunFor(1.0);
  EXPECT_EQ(repeats, 0);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(runner->IsInvoking("Once"));
  RunFor(1.0);  // two seconds: the first call
  EXPECT_EQ(repeats, 1);
  RunFor(1.0);
  // The calls at 2.5 s and 3 s join the one at 2 s.
  EXPECT_EQ(repeats, 3);
  // Without a name it cancels what the component still has pending.
  runner->CancelInvoke();
  RunFor(1.0);
  EXPECT_EQ(repeats, 3);
}

TEST_F(RepeatTest, StartedLateInAFrameStillRunsInThatFrame) {
  std::vector<int> calls;
  Frame();
  // The hook runs in LateUpdate, so a call made in the same frame shows that repeating calls are
  // run after it.
  runner->onLateUpdate = [&] {
    runner->InvokeRepeating("Clock", [&] { calls.push_back(Time::frameCount()); }, 0, 1);
    runner->onLateUpdate = nullptr;
  };
  Frame();  // frame 2
  EXPECT_EQ(calls, (std::vector<int>{2}));
  RunFor(1.0);
  EXPECT_EQ(calls, (std::vector<int>{2, 62}));
}

TEST_F(RepeatTest, CallThatCancelsItselfOrAddsAnotherIsSafe) {
  int a = 0, b = 0;
  runner->InvokeRepeating("A", [&] {
    // The second call comes at 1 s and changes the set of calls from inside one of them.
    if (++a == 2) {
      runner->CancelInvoke("A");
      runner->InvokeRepeating("B", [&] { ++b; }, 0, 1);
    }
  }, 0, 1);
  RunFor(4.0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);  // at 1 s (the frame it was added in), 2, 3 and 4 s
}

TEST_F(RepeatTest, DestroyingTheOwnerCancelsItsCalls) {
  int calls = 0;
  runner->InvokeRepeating("Tick", [&] { ++calls; }, 0, 0.1f);
  Frame();
  Destroy(obj);
  Frame();
  // Read after the frame in which the object goes, since a call may still be made during that
  // frame; from here on the count must stand still.
  int atDestruction = calls;
  RunFor(1.0);
  EXPECT_EQ(calls, atDestruction);
  EXPECT_EQ(world->repeatingCallCount(), 0u);
}

}  // namespace
