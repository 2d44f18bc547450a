// Replays' costs. Targets: recording adds at most 1 us to a frame (its end-of-frame look at
// the buttons and panels); a frame played back from a replay costs about what the frame
// played costs (ratio to it, the same level and try, measured in the same run); a replay
// renders to video faster than it plays (pictures of output a second, beside a bare
// encoder of the same pictures).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "HeadlessWorld.h"
#include "engine/World.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/ReplayVideo.h"
#include "gameplay/replay/ReplayViewing.h"
#include "gameplay/session/GameManager.h"
#include "video/VideoWriter.h"

namespace {

using replay::ReplayPlayback;
using replay::ReplayRecorder;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Level 2 from the level selection, with the game's recorder in place.
ReplayRecorder* OpenLevel(bench_support::HeadlessWorld& w) {
  course::BindCourseKeys();
  ReplayRecorder* recorder = ReplayRecorder::Install();
  GameManager::Instance().CurrentLevel = 2;
  GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
  w.world->LoadScene("GamePlay");
  return recorder;
}

void BM_ReplayRecordingPerFrame(benchmark::State& state) {
  bench_support::HeadlessWorld w;
  ReplayRecorder* recorder = OpenLevel(w);
  for (int i = 0; i < 30; ++i) w.Frame();
  if (!recorder->recording()) return state.SkipWithError("no try is being recorded");
  for (auto _ : state) recorder->LateUpdate();
  if (!recorder->recording()) state.SkipWithError("the recording ended during the measure");
}
// Fewer calls than a try may hold frames, so every call measured is one of a recording try.
BENCHMARK(BM_ReplayRecordingPerFrame)->Iterations(400000)->Unit(benchmark::kNanosecond);

// The scripted player's try of level 2, frame by frame, then the same try played back
// from its replay in a fresh world: the mean frame of each and their ratio.
void BM_ReplayPlaybackFrame(benchmark::State& state) {
  double played = 0, replayed = 0;
  long long frames = 0;
  for (auto _ : state) {
    std::optional<replay::Replay> r;
    {
      bench_support::HeadlessWorld w;
      ReplayRecorder* recorder = OpenLevel(w);
      AutoPlayer::Install();
      const auto start = Clock::now();
      int n = 0;
      for (; n < 60 * 120 && !recorder->last(); ++n) w.Frame();
      played += Seconds(Clock::now() - start) / n;
      r = recorder->last();
    }
    if (!r) return state.SkipWithError("no try was recorded");
    bench_support::HeadlessWorld w;
    course::BindCourseKeys();
    ReplayRecorder::Install();
    ReplayPlayback* p = ReplayPlayback::Play(*r, ReplayPlayback::Mode::Check);
    const auto start = Clock::now();
    std::uint32_t n = 0;
    for (; n < r->frames() + 10 && !p->finished(); ++n) w.Frame();
    replayed += Seconds(Clock::now() - start) / n;
    if (!p->result().exact()) return state.SkipWithError("the playback was not exact");
    frames += n;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["play_frame_us"] = played / runs * 1e6;
  state.counters["playback_frame_us"] = replayed / runs * 1e6;
  state.counters["ratio"] = replayed / played;
  state.counters["frames"] = static_cast<double>(frames) / runs;
}
BENCHMARK(BM_ReplayPlaybackFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// A viewing of the try rendered in a hidden window into an H.264 (or MPEG-4) file: pictures
// of video written per second of wall time; beside it a bare encoder given 720p pictures.
void BM_ReplayVideoRender(benchmark::State& state) {
  std::optional<replay::Replay> r;
  {
    bench_support::HeadlessWorld w;
    ReplayRecorder* recorder = OpenLevel(w);
    AutoPlayer::Install();
    for (int n = 0; n < 60 * 120 && !recorder->last(); ++n) w.Frame();
    r = recorder->last();
  }
  if (!r) return state.SkipWithError("no try was recorded");
  double fps = 0, bareFps = 0;
  for (auto _ : state) {
    bench_support::WindowedWorld w;
    if (!w.gl()) return state.SkipWithError("no OpenGL display (xvfb-run -a)");
    course::BindCourseKeys();
    ReplayRecorder::Install();
    ReplayPlayback* p = ReplayPlayback::Play(*r, ReplayPlayback::Mode::View);
    replay::ReplayViewing::Install(true);
    p->SetSteadyTail(true);
    const std::string path = w.dir + "/replay.mp4";
    replay::ReplayVideo video(path);
    const auto start = Clock::now();
    for (std::uint32_t n = 0; n < r->frames() + 300 && !p->over(); ++n) {
      w.Frame();
      video.Frame();
    }
    std::string error;
    if (!video.Finish(error)) return state.SkipWithError(error.c_str());
    fps += video.pictures() / Seconds(Clock::now() - start);

    // The same number of 720p pictures through the writer alone.
    video::VideoWriter bare;
    if (!bare.Open(w.dir + "/bare.mp4", 1280, 720, replay::ReplayVideo::kFps, error))
      return state.SkipWithError(error.c_str());
    std::vector<std::uint8_t> rgba(1280 * 720 * 4, 120);
    const auto bareStart = Clock::now();
    for (long long i = 0; i < video.pictures(); ++i) {
      rgba[(i * 4096) % rgba.size()] = static_cast<std::uint8_t>(i);
      bare.Write(rgba.data(), 1280, 720, error);
    }
    bare.Close(error);
    bareFps += video.pictures() / Seconds(Clock::now() - bareStart);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["video_fps"] = fps / runs;
  state.counters["bare_encoder_fps"] = bareFps / runs;
  state.counters["ratio"] = fps / bareFps;
}
BENCHMARK(BM_ReplayVideoRender)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
