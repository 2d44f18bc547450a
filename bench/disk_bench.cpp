// Frames that change a file the game keeps, beside an ordinary frame of the same scene in the
// same run. Targets: the won-level panel's frames (the best records written, the panel shown)
// and a menu frame that changes a preference or the scheduled notifications each take at most
// 2 ms; reported as their ratio to the ordinary frame too, since the machine's speed varies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessWorld.h"
#include "crosspromo/CreativeCache.h"
#include "engine/BackgroundWriter.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "native/Notifications.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct MenuWorld : bench_support::HeadlessWorld {
  MenuWorld() {
    world->LoadScene("MainMenu");
    for (int i = 0; i < 30; ++i) Frame();  // past the first frames' loads
  }
};

void BM_MenuFrame(benchmark::State& state) {
  MenuWorld w;
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// A preference set, as a tapped switch sets it, and the frame it happens in.
void BM_MenuFrameChangingAPreference(benchmark::State& state) {
  MenuWorld w;
  int i = 0;
  for (auto _ : state) {
    engine::Preferences::SetInt("BenchSwitch", ++i & 1);
    w.Frame();
  }
  engine::BackgroundWriter::Flush();
}
BENCHMARK(BM_MenuFrameChangingAPreference)->Unit(benchmark::kMicrosecond);

// A reminder scheduled, as the notification alert's answer schedules it.
void BM_MenuFrameSchedulingANotification(benchmark::State& state) {
  MenuWorld w;
  native::Notification n;
  n.identifier = "bench-reminder";
  n.title = "Come back";
  int i = 0;
  for (auto _ : state) {
    n.intervalSeconds = 3600.0 + (++i & 1);
    native::Notifications::Schedule(n, [](const std::string&) {});
    w.Frame();
  }
  engine::BackgroundWriter::Flush();
}
BENCHMARK(BM_MenuFrameSchedulingANotification)->Unit(benchmark::kMicrosecond);

// The second and a half after the last objective: the win's frame, the best records written,
// the level-complete panel and its stars shown. Each iteration wins the level again and
// times every frame of that stretch; `worst_us` is the slowest frame seen.
void BM_WonPanelFrames(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  w.world->LoadScene("GamePlay");
  w.Frame();
  w.Frame();
  auto* gc = GameManager::Instance().GC.get();
  if (!gc) return state.SkipWithError("no gameplay controller");
  gc->HideLevelBrief();
  GameManager& gm = GameManager::Instance();
  constexpr int kFrames = 90;
  double worst = 0, total = 0;
  int level = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // A level not won before, so each win improves its best record and writes the file.
    gm.CurrentLevel = ++level;
    state.ResumeTiming();
    gm.Objectives = 1;
    gm.ObjectiveComplete();
    for (int f = 0; f < kFrames; ++f) {
      const auto start = Clock::now();
      w.Frame();
      const double us = Us(Clock::now() - start);
      worst = std::max(worst, us);
      total += us;
    }
    state.PauseTiming();
    gc->StopAllCoroutines();
    gc->CompletedObjectives = 0;
    gc->ObjectiveMarkerCount = 0;
    state.ResumeTiming();
  }
  engine::BackgroundWriter::Flush();
  state.counters["frame_us"] = total / (static_cast<double>(state.iterations()) * kFrames);
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_WonPanelFrames)->Iterations(20)->Unit(benchmark::kMillisecond);

// The creative cache cleaned after the projects exchange: 40 folders of projects no longer
// promoted, 25 small creatives each, beside 2 kept ones. The frame's part (queueing the job)
// is timed against the same listing and removal done inline, as the frame once did it.
constexpr int kStaleFolders = 40;
constexpr int kFilesPerFolder = 25;

void FillCache(const std::string& data) {
  for (int p = 1; p <= kStaleFolders + 2; ++p) {
    const std::string folder = data + "/" + std::to_string(p);
    std::filesystem::create_directories(folder);
    for (int f = 0; f < kFilesPerFolder; ++f) std::ofstream(folder + "/still" + std::to_string(f) + ".png") << "png";
  }
}
const std::vector<int32_t> kKept{1, 2};

void BM_StaleCreativeCleaningQueued(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  for (auto _ : state) {
    state.PauseTiming();
    FillCache(w.dir);
    state.ResumeTiming();
    TolvarInteractive::TolvarAds::RemoveStaleProjectFolders(w.dir, kKept);
    state.PauseTiming();
    engine::BackgroundWriter::Flush();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StaleCreativeCleaningQueued)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_StaleCreativeCleaningInline(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  namespace fs = std::filesystem;
  for (auto _ : state) {
    state.PauseTiming();
    FillCache(w.dir);
    state.ResumeTiming();
    std::vector<fs::path> stale;
    for (const auto& e : fs::directory_iterator(w.dir))
      if (fs::is_directory(e.symlink_status()) && TolvarInteractive::TolvarAds::IsStaleProjectFolder(
                                                      e.path().filename().string(), kKept))
        stale.push_back(e.path());
    for (const auto& folder : stale) fs::remove_all(folder);
  }
}
BENCHMARK(BM_StaleCreativeCleaningInline)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
