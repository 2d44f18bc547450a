// Costs of the game's audio controller. Targets: a button's effect (PlaySingleSFX) at most
// 5 microseconds; a frame with a music cross-fade running at most 50 microseconds more
// than an idle frame; a scene's copy of the controller template, built and destroyed at
// once because the first one lives on, at most 1 ms per scene load.
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/LUD_SFXController.h"
#include "engine/SceneFile.h"
#include "engine/World.h"

namespace {

using TolvarInteractive::Shared::SoundType;

struct AudioWorld {
  AudioWorld() {
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    world = std::make_unique<engine::World>(cfg);
    engine::Instantiate(engine::TemplateRef{"Audio/SFXController"});
    Frame();
  }
  void Frame() {
    clock.Advance(1.0 / 60.0);
    world->Tick();
  }
  LUD_SFXController& sfx() { return *LUD_SFXController::Instance(); }
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
};

void BM_PlaySingleSFX(benchmark::State& state) {
  AudioWorld w;
  if (!LUD_SFXController::Instance()) return state.SkipWithError("no controller template");
  for (auto _ : state) w.sfx().PlaySingleSFX(state.iterations() % 2 ? SoundType::ButtonPressed : SoundType::CountDown);
}
BENCHMARK(BM_PlaySingleSFX);

// Arg 1: a cross-fade runs in every frame (started again when it ends); 0: idle music.
void BM_MusicFrame(benchmark::State& state) {
  AudioWorld w;
  if (!LUD_SFXController::Instance()) return state.SkipWithError("no controller template");
  w.sfx().PlayMusicLoop(SoundType::MenusMusic);
  const bool fading = state.range(0) != 0;
  for (auto _ : state) {
    if (fading && !w.sfx().isCrossFading()) w.sfx().CrossFadeMusicLoop(SoundType::GamePlayMusic);
    w.Frame();
  }
}
BENCHMARK(BM_MusicFrame)->Arg(0)->Arg(1);

void BM_DuplicateControllerPerSceneLoad(benchmark::State& state) {
  AudioWorld w;
  if (!LUD_SFXController::Instance()) return state.SkipWithError("no controller template");
  int n = 0;
  for (auto _ : state) {
    engine::Instantiate(engine::TemplateRef{"Audio/SFXController"});
    if (++n % 64 == 0) w.Frame();  // frees the destroyed copies
  }
}
BENCHMARK(BM_DuplicateControllerPerSceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
