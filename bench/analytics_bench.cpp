// The analytics kit's cost on the frame thread: accepting an event (encoding its line) and
// writing a batch to the journal, beside a bare append of the same bytes in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "HeadlessWorld.h"
#include "analytics/Analytics.h"
#include "analytics/Journal.h"
#include "analytics/Settings.h"

namespace {

constexpr int kBatch = 20;  // a busy two seconds of a session

void StartKit() {
  analytics::Settings::Load().UpdateGameKey(0, "bench-game");
  analytics::Settings::Load().UpdateSecretKey(0, "bench-secret");
  analytics::Analytics::Initialize(0);
}

void BM_AnalyticsEvent(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  StartKit();
  int n = 0;
  for (auto _ : state) {
    analytics::Analytics::AddProgressionEvent(analytics::ProgressionStatus::Start, "GamePlay", "3");
    if (++n % 1000 == 0) {
      state.PauseTiming();
      analytics::Analytics::Flush();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_AnalyticsEvent);

void BM_AnalyticsBatchWrite(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  StartKit();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      analytics::Analytics::AddAdEvent(analytics::AdAction::Show, analytics::AdType::Interstitial,
                                       "tolvaradinterstitial", "Sky Racer");
    analytics::Analytics::Flush();
  }
}
BENCHMARK(BM_AnalyticsBatchWrite);

// The reference: the same lines made once, appended with one write to an open file.
void BM_BareAppendBatch(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  analytics::Event e;
  e.kind = analytics::Event::Kind::Ad;
  e.adType = analytics::AdType::Interstitial;
  e.sdkName = "tolvaradinterstitial";
  e.placement = "Sky Racer";
  std::string batch;
  for (int i = 0; i < kBatch; ++i) batch += analytics::EncodeLine(e);
  const std::string path = w.dir + "/bare.jsonl";
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  for (auto _ : state) benchmark::DoNotOptimize(::write(fd, batch.data(), batch.size()));
  ::close(fd);
}
BENCHMARK(BM_BareAppendBatch);

}  // namespace
