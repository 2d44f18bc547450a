// Session costs. Targets: a save costs the frame thread (digest, pretty print, hand-off to
// the background writer) at most 1 ms and at most a tenth of the whole write, which the
// writer thread does (flushed atomic replace, at most 20 ms), since a save follows every
// reward and unlock: BM_SaveProgressOnDisk is that reference, measured in the same run; loading
// and checking it takes at most 1 ms; rebuilding the gameplay scene and running its level
// setup, which every checkpoint hop does, takes at most 16 ms (one frame at 60 Hz).
#include <benchmark/benchmark.h>

#include "HeadlessWorld.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/BackgroundWriter.h"
#include "engine/World.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

namespace {

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::PlayerData;
using TolvarInteractive::Ludora::SaveData;

using BenchWorld = bench_support::HeadlessWorld;

void FillProgress() {
  SaveData::Instance()->Level = 7;
  SaveData::Instance()->Coins = 12345;
  SaveData::Instance()->PlayersData.assign(10, PlayerData(true));
}

// What the frame that saves pays.
void BM_SaveProgress(benchmark::State& state) {
  BenchWorld w;
  FillProgress();
  for (auto _ : state) LUD_SaveLoad::SaveProgress();
  engine::BackgroundWriter::Flush();
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

// The whole save until it is on disk: what the frame paid when it wrote the file itself.
void BM_SaveProgressOnDisk(benchmark::State& state) {
  BenchWorld w;
  FillProgress();
  for (auto _ : state) {
    LUD_SaveLoad::SaveProgress();
    engine::BackgroundWriter::Flush();
  }
}
BENCHMARK(BM_SaveProgressOnDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
  BenchWorld w;
  FillProgress();
  LUD_SaveLoad::SaveProgress();
  for (auto _ : state) {
    SaveData::Instance() = std::make_shared<SaveData>();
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
