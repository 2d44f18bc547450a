#include <cstdio>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/AppConfig.h"
#include "app/Boot.h"
#include "app/demo/BannerUp.h"
#include "app/demo/CrossPromoShowcase.h"
#include "core/LUDSettings.h"
#include "core/Saturating.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/FrameLoop.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "autoplay/NovicePlayer.h"
#include "app/ReplayCommand.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/GhostRunner.h"
#include "gameplay/replay/ReplayPanelButtons.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/ReplayVideo.h"
#include "gameplay/session/GameManager.h"
#include "autoplay/MenuAutoPlayer.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "render/RenderSystem.h"

namespace app {

namespace {

// Keeps a windowed run near the frame-rate target instead of spinning a core.
class FramePacer {
 public:
  void Wait(int targetFrameRate) {
    using clock = std::chrono::steady_clock;
    int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFps;
    auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = clock::now();
    if (next_ == clock::time_point{} || now - next_ > period * 4) next_ = now;  // start, or fell far behind
    next_ += period;
    if (next_ > now) std::this_thread::sleep_until(next_);
  }
  // A replay's frame: as long as its recorded time (stretched in slow motion), 0 for none.
  void WaitSeconds(double seconds) {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    if (next_ == clock::time_point{} || now - next_ > std::chrono::milliseconds(250)) next_ = now;
    next_ += period;
    if (next_ > now) std::this_thread::sleep_until(next_);
  }

 private:
  static constexpr int kDefaultFps = 60;
  std::chrono::steady_clock::time_point next_{};
};

// The crash test's load: progress that only grows, saved as often as frames come.
void SaveOneMoreCoin() {
  using TolvarInteractive::Ludora::SaveData;
  if (!SaveData::Instance()) return;  // not loaded yet
  SaveData::Instance()->Coins = TolvarInteractive::Shared::SaturatingAdd(SaveData::Instance()->Coins, 1);
  TolvarInteractive::Ludora::LUD_SaveLoad::SaveProgress();
}

}  // namespace

// After the last frame: the last save flushed, the video finished, the screenshot taken; the exit code.
struct RunState;
int FinishRun(RunState& s);

// What the frame loop uses lives on the heap: in a browser the loop goes on after Run's
// stack (and main's) is gone.
struct RunState {
  explicit RunState(const Options& given) : opts(given), moment(given.screenshotAt) {}
  Options opts;
  engine::ManualClock manual;
  // Headless, the calendar runs with the manual clock, so that what counts real hours (the
  // rewarded videos' cap, the journal's times) sees the run's own time.
  engine::ManualClock calendar;
  std::optional<engine::World> world;
  std::optional<replay::Replay> toPlay;
  std::unique_ptr<replay::ReplayVideo> video;
  long long frame = 0;
  FramePacer pacer;
  MomentWatch moment;
  bool momentReached = false;
};

int Run(const Options& given) {
  auto state = std::make_shared<RunState>(given);
  const Options& opts = state->opts;
  // A replay file is read and checked before anything starts: a bad one plays nothing.
  if (!opts.replay.empty()) {
    std::string error;
    state->toPlay = LoadReplayFile(opts.replay, error);
    if (!state->toPlay) {
      std::fprintf(stderr, "%s: %s\n", opts.replay.c_str(), error.c_str());
      return 2;
    }
  }
  engine::Log::EnableConsole(true);
  ConfigurePlatform();
  engine::WorldConfig cfg;
  cfg.headless = opts.headless;
  cfg.dataDir = opts.dataDir;
  state->calendar.Set(engine::SystemWallClock().Now());
  if (opts.headless) cfg.clock = &state->manual, cfg.wallClock = &state->calendar;
  engine::World& world = state->world.emplace(cfg);
  engine::Log::Info(engine::Application::productName() + " " + engine::Application::version() +
                    (opts.headless ? " (headless)" : ""));
  // The orientation is the project's unless the command line asks for portrait; the
  // window (or the null renderer's surface) follows it.
  using TolvarInteractive::Ludora::Settings::LUDSettings;
  using TolvarInteractive::Shared::Orientation;
  if (opts.portrait) LUDSettings::Instance().ProjectOrientation = Orientation::Portrait;
  TolvarInteractive::Shared::SharedUtils::GameOrientation() = LUDSettings::Instance().ProjectOrientation;
  ApplyServerOption(opts);
  render::RenderConfig renderConfig;
  renderConfig.window.portrait = LUDSettings::Instance().ProjectOrientation == Orientation::Portrait;
  // Not under the scripted player: its runs race the server's replies in real time (the
  // analytics start after the identifiers exchange), and quicker frames reach a level before
  // its start can be recorded.
  renderConfig.skipUndrawn = opts.headless && opts.screenshot.empty() && !opts.autoplay;
  render::RenderSystem::Install(renderConfig);  // the window, or the null renderer when headless
  course::BindCourseKeys();
  replay::ReplayRecorder::Install();
  replay::ReplayPanelButtons::Install();
  replay::GhostRunner::Install();
  if (opts.noviceSeed) NovicePlayer::Install(*opts.noviceSeed);
  if (opts.autoplay) {  // presses the buttons instead of a person
    MenuAutoPlayer::Install();
    AutoPlayer* player = AutoPlayer::Install();
    if (opts.autoplayFailEvery > 0) {
      // The hard-pressed player of the advertisement audit: also hunts rewarded coins.
      MenuAutoPlayer::Install()->RewardedVideos = 8;
      player->GoOn = true;
      player->FailEvery = opts.autoplayFailEvery;
    }
  }

  if (opts.theme) TolvarInteractive::Ludora::GameController::GameManager::Instance().BackGroundValue = *opts.theme;
  if (!opts.crossPromoShowcase.empty() && !demo::InstallCrossPromoShowcase(opts.crossPromoShowcase))
    engine::Log::Error("--crosspromo-showcase: no kind '" + opts.crossPromoShowcase + "' (Icon, Banner, Interstitial, Native)");
  if (!opts.bannerUp.empty()) demo::InstallBannerUp(opts.bannerUp == "top");
  if (opts.level) {
    // As the level selection leaves the session when the player picks a level.
    using TolvarInteractive::Ludora::GameController::GameManager;
    GameManager::Instance().CurrentLevel = opts.level;
    GameManager::Instance().SessionStartScene = TolvarInteractive::Shared::Scenes::LevelSelection;
  }
  if (state->toPlay) {
    if (!opts.video.empty()) state->video = std::make_unique<replay::ReplayVideo>(opts.video);
    StartReplay(*state->toPlay, opts.headless, !opts.video.empty());
  } else {
    world.LoadScene(opts.level && !opts.sceneGiven ? std::string("GamePlay") : opts.scene);
  }
  auto oneFrame = [s = state] {
    const double frameTime = 1.0 / 60.0;
    const Options& opts = s->opts;
    if (engine::Application::quitRequested()) return false;
    if (opts.frames && s->frame >= *opts.frames) return false;
    // Real (unscaled) time: a paused game runs at a tiny time scale and must still end.
    if (opts.seconds && s->world->unscaledTime() >= *opts.seconds - 1e-9) return false;
    if (opts.headless) s->manual.Advance(frameTime), s->calendar.Advance(frameTime);
    s->world->Tick();
    if (opts.saveEveryFrame) SaveOneMoreCoin();
    ++s->frame;
    if (s->moment.Reached()) {
      s->momentReached = true;
      return false;
    }
    if (s->toPlay) {
      if (s->video) s->video->Frame();
      if (ReplayOver(opts.headless)) return false;
    }
    return true;
  };
  auto pace = [s = state] {
    if (s->opts.headless || s->video) return;
    // A viewed replay paces its frames by their recorded time (slow motion stretches it).
    const replay::ReplayPlayback* viewed = replay::ReplayPlayback::Active();
    if (viewed && viewed->mode() == replay::ReplayPlayback::Mode::View && !viewed->over())
      s->pacer.WaitSeconds(viewed->PaceSeconds());
    else
      s->pacer.Wait(s->world->targetFrameRate);
  };
  auto code = std::make_shared<int>(0);
  engine::RunFrameLoop(oneFrame, pace, [s = state, code] { *code = FinishRun(*s); });
  return *code;
}

int FinishRun(RunState& s) {
  const Options& opts = s.opts;
  const bool momentReached = s.momentReached;
  // Quitting waits for the last save to reach the disk.
  engine::BackgroundWriter::Flush();
  if (s.video) {
    std::string error;
    if (!s.video->Finish(error)) {
      std::fprintf(stderr, "--video %s: %s\n", opts.video.c_str(), error.c_str());
      return 1;
    }
    std::printf("video: %lld pictures (%.1f s, %s) written to %s\n", s.video->pictures(),
                s.video->pictures() / double(replay::ReplayVideo::kFps), s.video->codecName().c_str(),
                opts.video.c_str());
  }
  if (s.toPlay && opts.headless) return ReportReplay(*s.toPlay);
  if (opts.screenshotAt != ScreenshotMoment::None && !momentReached) {
    engine::Log::Error("--screenshot-at: the moment '" + std::string(ScreenshotMomentName(opts.screenshotAt)) +
                       "' did not come within the run; no screenshot written");
    return 1;
  }
  if (momentReached)
    engine::Log::Info("Screenshot moment '" + std::string(ScreenshotMomentName(opts.screenshotAt)) + "' reached");
  if (!opts.screenshot.empty()) {
    if (!render::RenderSystem::Get().Screenshot(opts.screenshot)) return 1;
    engine::Log::Info("Screenshot written to " + opts.screenshot);
  }
  return 0;
}

}  // namespace app
