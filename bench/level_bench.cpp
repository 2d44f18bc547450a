// Level costs on the shipped gameplay scene. Targets: a frame of a running level with
// its interface laid out and drawn (headless) takes at most 2 ms, an eighth of a 60 Hz
// frame, so the course's physics keeps the rest; winning a level (rewards, unlock, the
// save written, the sequence started) takes at most 20 ms, the save file's own budget,
// and the whole frame in which it happens at most 2 ms.
#include <benchmark/benchmark.h>

#include "HeadlessWorld.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/World.h"
#include "render/RenderSystem.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;

struct LevelWorld : bench_support::HeadlessWorld {
  // The gameplay scene with its briefing closed: the clock runs, the HUD shows.
  LUD_GameController* Open() {
    world->LoadScene("GamePlay");
    Frame();
    Frame();
    LUD_GameController* gc = GameManager::Instance().GC.get();
    if (gc) gc->HideLevelBrief();
    return gc;
  }
  // Back to the level in play, untimed, so the next iteration wins it again.
  static void Unwin(benchmark::State& state, LUD_GameController& gc) {
    state.PauseTiming();
    gc.StopAllCoroutines();
    gc.CompletedObjectives = 0;
    gc.ObjectiveMarkerCount = 0;
    state.ResumeTiming();
  }
};

void BM_RunningLevelFrame(benchmark::State& state) {
  LevelWorld w;
  if (!w.Open()) return state.SkipWithError("no gameplay controller");
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond);

// The same frame as a headless run of the game has it: no render frame built for the null
// renderer, the interface laid out but not drawn.
void BM_RunningLevelFrameUnbuilt(benchmark::State& state) {
  LevelWorld w;
  render::RenderConfig config;
  config.skipUndrawn = true;
  render::RenderSystem::Install(config);
  if (!w.Open()) return state.SkipWithError("no gameplay controller");
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_RunningLevelFrameUnbuilt)->Unit(benchmark::kMicrosecond);

void BM_LevelWin(benchmark::State& state) {
  LevelWorld w;
  LUD_GameController* gc = w.Open();
  if (!gc) return state.SkipWithError("no gameplay controller");
  GameManager& gm = GameManager::Instance();
  for (auto _ : state) {
    gm.Objectives = 1;
    gm.ObjectiveComplete();  // the last objective: rewards, unlock, save, panels' sequence
    LevelWorld::Unwin(state, *gc);
  }
}
BENCHMARK(BM_LevelWin)->Unit(benchmark::kMillisecond);

// The whole frame in which the last objective is completed (target: at most 2 ms).
void BM_LevelWinFrame(benchmark::State& state) {
  LevelWorld w;
  LUD_GameController* gc = w.Open();
  if (!gc) return state.SkipWithError("no gameplay controller");
  GameManager& gm = GameManager::Instance();
  for (auto _ : state) {
    gm.Objectives = 1;
    gm.ObjectiveComplete();
    w.Frame();
    LevelWorld::Unwin(state, *gc);
  }
}
BENCHMARK(BM_LevelWinFrame)->Unit(benchmark::kMillisecond);

}  // namespace
