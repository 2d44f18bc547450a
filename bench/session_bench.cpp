// Session costs. Targets: writing the save file (digest, pretty print, flushed atomic
// replace) takes at most 20 ms, since a save follows every reward and unlock; loading
// and checking it takes at most 1 ms; rebuilding the gameplay scene and running its level
// setup, which every checkpoint hop does, takes at most 16 ms (one frame at 60 Hz).
#include <benchmark/benchmark.h>

#include "HeadlessWorld.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/World.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

namespace {

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::PlayerData;
using TolvarInteractive::Ludora::SaveData;

using BenchWorld = bench_support::HeadlessWorld;

void FillProgress() {
  SaveData::Instance->Level = 7;
  SaveData::Instance->Coins = 12345;
  SaveData::Instance->PlayersData.assign(10, PlayerData(true));
}

void BM_SaveProgress(benchmark::State& state) {
  BenchWorld w;
  FillProgress();
  for (auto _ : state) LUD_SaveLoad::SaveProgress();
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

void BM_LoadProgress(benchmark::State& state) {
  BenchWorld w;
  FillProgress();
  LUD_SaveLoad::SaveProgress();
  for (auto _ : state) {
    SaveData::Instance = std::make_shared<SaveData>();
    LUD_SaveLoad::LoadProgress();
  }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

void BM_GamePlaySceneSetup(benchmark::State& state) {
  BenchWorld w;
  w.world->LoadScene("GamePlay");
  w.Frame();
  for (auto _ : state) {
    w.world->LoadScene("GamePlay");
    w.Frame();  // the scene is replaced and the controller's setup runs
  }
}
BENCHMARK(BM_GamePlaySceneSetup)->Unit(benchmark::kMillisecond);

}  // namespace
