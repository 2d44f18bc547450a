// Course costs on the shipped gameplay scene, level 4 (four trampolines of 10 x 10 springs,
// a booster, a wall, a resting platform). Targets, against the bare prototype of four such
// trampolines (springs as forces, no game; scripts/bench.sh runs both in the same run):
//  - a frame of the level (physics steps, springs, surfaces, game logic; headless): in
//    play at most the prototype's frame, at rest at most 0.3 of it. At rest: the
//    character waits on its deck and the trampolines sleep. In play: the scripted player
//    hops the course, so the trampolines are pressed, thrown from and shaking (its own
//    look-ahead is part of the frame).
//  - a checkpoint restart (the frame that unloads the scene and loads it again, all four
//    trampolines rebuilt and started): at most 4 ms, so that a hop never drops a frame.
//  - a frame of the heaviest shipped level (the one with the most trampolines), in play
//    as above: at most the prototype's frame with as many trampolines (its count is the
//    benchmark's "trampolines" counter; scripts/bench.sh runs the prototype with it).
// Medians and the worst frame are reported as counters (microseconds); the mean is the
// benchmark's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "HeadlessWorld.h"
#include "core/Enums.h"
#include "engine/GameObject.h"
#include "autoplay/AutoPlayer.h"
#include "engine/SceneFile.h"
#include "gameplay/course/CourseAhead.h"
#include "gameplay/course/TrampolineManager.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/PhysicsWorld.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

struct CourseWorld : bench_support::HeadlessWorld {
  // A level as reached from the level selection, its briefing read and closed.
  bool Open(int level = 4) {
    GameManager& gm = GameManager::Instance();
    gm.SessionStartScene = Scenes::LevelSelection;
    gm.CurrentLevel = level;
    world->LoadScene("GamePlay");
    Frame();
    LUD_GameController* gc = gm.GC.get();
    if (gc) gc->HideLevelBrief();
    Frame();
    return gc && gc->currentLevel == level;
  }
  // The shipped level with the most trampolines, and how many it has.
  int Heaviest(int* trampolines) {
    int best = 0;
    *trampolines = 0;
    const int levels = static_cast<int>(GameManager::Instance().GC ? GameManager::Instance().GC->Levels.size() : 0);
    for (int k = 1; k <= levels; ++k) {
      if (!Open(k)) continue;
      const int n = static_cast<int>(engine::FindObjectsOfType<TrampolineManager>().size());
      if (n > *trampolines) best = k, *trampolines = n;
    }
    return best;
  }
  double TimedFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    Frame();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  }
};

void Report(benchmark::State& state, std::vector<double> us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
  state.counters["max_us"] = us.back();
}

void BM_CourseFrameAtRest(benchmark::State& state) {
  CourseWorld w;
  if (!w.Open()) return state.SkipWithError("level 4 did not open");
  for (int i = 0; i < 180; ++i) w.Frame();  // let everything come to rest
  std::vector<double> us;
  for (auto _ : state) us.push_back(w.TimedFrame());
  Report(state, us);
  // Whether it did come to rest: bodies still awake make every frame move them.
  state.counters["awake"] = engine::PhysicsWorld::Get().stats().awakeBodies;
}
BENCHMARK(BM_CourseFrameAtRest)->Unit(benchmark::kMicrosecond);

// Thirty seconds of the level played from its start, one frame per iteration.
void BM_CourseFrameInPlay(benchmark::State& state) {
  CourseWorld w;
  AutoPlayer::Install();
  if (!w.Open()) return state.SkipWithError("level 4 did not open");
  std::vector<double> us;
  for (auto _ : state) us.push_back(w.TimedFrame());
  Report(state, us);
}
BENCHMARK(BM_CourseFrameInPlay)->Iterations(1800)->Unit(benchmark::kMicrosecond);

// Thirty seconds of the heaviest level played from its start.
void BM_HeaviestLevelFrameInPlay(benchmark::State& state) {
  CourseWorld w;
  int trampolines = 0;
  if (!w.Open(1)) return state.SkipWithError("the gameplay scene did not open");
  const int level = w.Heaviest(&trampolines);
  AutoPlayer::Install();
  if (!level || !w.Open(level)) return state.SkipWithError("the heaviest level did not open");
  std::vector<double> us;
  for (auto _ : state) us.push_back(w.TimedFrame());
  Report(state, us);
  state.counters["level"] = level;
  state.counters["trampolines"] = trampolines;
}
BENCHMARK(BM_HeaviestLevelFrameInPlay)->Iterations(1800)->Unit(benchmark::kMicrosecond);

// The look for the piece ahead: gathering the course's pieces (a walk over its rules, once
// per scene for the camera) and the search over them (every few frames).
void BM_UsablePieces(benchmark::State& state) {
  CourseWorld w;
  if (!w.Open()) return state.SkipWithError("level 4 did not open");
  for (auto _ : state) benchmark::DoNotOptimize(course::UsablePieces());
}
BENCHMARK(BM_UsablePieces)->Unit(benchmark::kMicrosecond);

void BM_NextPiece(benchmark::State& state) {
  CourseWorld w;
  if (!w.Open()) return state.SkipWithError("level 4 did not open");
  engine::GameObject* soldier = GameManager::Instance().GC->MainPlayer.get();
  if (!soldier) return state.SkipWithError("no soldier");
  const std::vector<course::AheadPiece> pieces = course::UsablePieces();
  float z = 0;
  for (auto _ : state) benchmark::DoNotOptimize(course::NextPiece(pieces, *soldier, nullptr, &z));
}
BENCHMARK(BM_NextPiece)->Unit(benchmark::kMicrosecond);

// The frame in which a checkpoint hop reloads the scene at the next checkpoint (level 4, and
// level 10 with its nine trampolines).
void BM_CheckpointRestart(benchmark::State& state) {
  CourseWorld w;
  const int level = static_cast<int>(state.range(0));
  if (!w.Open(level)) return state.SkipWithError("the level did not open");
  GameManager& gm = GameManager::Instance();
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    gm.FirstStartCheck = true;
    gm.ExtraSpawnCount = 0;
    w.world->LoadScene("GamePlay");
    state.ResumeTiming();
    us.push_back(w.TimedFrame());
    state.PauseTiming();
    w.Frame();
    state.ResumeTiming();
  }
  Report(state, us);
}
BENCHMARK(BM_CheckpointRestart)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// A trampoline's hundred tiles copied from the shipped spring template, their fields taken
// from values decoded once (1) or read from the template's entries at every copy (0): the
// second is the reference for the first in the same run.
void BM_SpringTileCopies(benchmark::State& state) {
  CourseWorld w;
  if (!w.Open()) return state.SkipWithError("level 4 did not open");
  const bool was = engine::SetPreparedTemplateFields(state.range(0) != 0);
  for (auto _ : state) {
    engine::GameObject* grid = engine::CreateObject("Grid");
    for (int i = 0; i < 100; ++i)
      benchmark::DoNotOptimize(engine::Instantiate(engine::TemplateRef{"GamePlay/Course/Spring"}, grid));
    state.PauseTiming();
    engine::Destroy(grid);
    w.Frame();
    state.ResumeTiming();
  }
  engine::SetPreparedTemplateFields(was);
}
BENCHMARK(BM_SpringTileCopies)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
