#include <chrono>
#include <memory>
#include <thread>

#include "app/AppConfig.h"
#include "app/Boot.h"
#include "app/demo/CrossPromoShowcase.h"
#include "core/LUDSettings.h"
#include "core/Saturating.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/course/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/session/GameManager.h"
#include "menus/MenuAutoPlayer.h"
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

 private:
  static constexpr int kDefaultFps = 60;
  std::chrono::steady_clock::time_point next_{};
};

// The crash test's load: progress that only grows, saved as often as frames come.
void SaveOneMoreCoin() {
  using TolvarInteractive::Ludora::SaveData;
  if (!SaveData::Instance) return;  // not loaded yet
  SaveData::Instance->Coins = TolvarInteractive::Shared::SaturatingAdd(SaveData::Instance->Coins, 1);
  TolvarInteractive::Ludora::LUD_SaveLoad::SaveProgress();
}

}  // namespace

int Run(const Options& opts) {
  engine::Log::EnableConsole(true);
  ConfigurePlatform();
  engine::ManualClock manual;
  engine::WorldConfig cfg;
  cfg.headless = opts.headless;
  cfg.dataDir = opts.dataDir;
  if (opts.headless) cfg.clock = &manual;
  engine::World world(cfg);
  engine::Log::Info(engine::Application::productName() + " " + engine::Application::version() +
                    (opts.headless ? " (headless)" : ""));
  // The orientation is the project's unless the command line asks for portrait; the
  // window (or the null renderer's surface) follows it.
  using TolvarInteractive::Ludora::Settings::LUDSettings;
  using TolvarInteractive::Shared::Orientation;
  if (opts.portrait) LUDSettings::Instance().ProjectOrientation = Orientation::Portrait;
  TolvarInteractive::Shared::SharedUtils::GameOrientation = LUDSettings::Instance().ProjectOrientation;
  ApplyServerOption(opts);
  render::RenderConfig renderConfig;
  renderConfig.window.portrait = LUDSettings::Instance().ProjectOrientation == Orientation::Portrait;
  // Not under the scripted player: its runs race the server's replies in real time (the
  // analytics start after the identifiers exchange), and quicker frames reach a level before
  // its start can be recorded.
  renderConfig.skipUndrawn = opts.headless && opts.screenshot.empty() && !opts.autoplay;
  render::RenderSystem::Install(renderConfig);  // the window, or the null renderer when headless
  course::BindCourseKeys();
  if (opts.autoplay) {  // presses the buttons instead of a person
    MenuAutoPlayer::Install();
    AutoPlayer::Install();
  }

  if (opts.theme) TolvarInteractive::Ludora::GameController::GameManager::Instance().BackGroundValue = *opts.theme;
  if (!opts.crossPromoShowcase.empty() && !demo::InstallCrossPromoShowcase(opts.crossPromoShowcase))
    engine::Log::Error("--crosspromo-showcase: no kind '" + opts.crossPromoShowcase + "' (Icon, Banner, Interstitial, Native)");
  if (opts.level) {
    // As the level selection leaves the session when the player picks a level.
    using TolvarInteractive::Ludora::GameController::GameManager;
    GameManager::Instance().CurrentLevel = opts.level;
    GameManager::Instance().SessionStartScene = TolvarInteractive::Shared::Scenes::LevelSelection;
  }
  world.LoadScene(opts.level && !opts.sceneGiven ? std::string("GamePlay") : opts.scene);
  const double frameTime = 1.0 / 60.0;
  long long frame = 0;
  FramePacer pacer;
  MomentWatch moment(opts.screenshotAt);
  bool momentReached = false;
  while (!engine::Application::quitRequested()) {
    if (opts.frames && frame >= *opts.frames) break;
    // Real (unscaled) time: a paused game runs at a tiny time scale and must still end.
    if (opts.seconds && world.unscaledTime() >= *opts.seconds - 1e-9) break;
    if (opts.headless) manual.Advance(frameTime);
    world.Tick();
    if (opts.saveEveryFrame) SaveOneMoreCoin();
    ++frame;
    if (moment.Reached()) {
      momentReached = true;
      break;
    }
    if (!opts.headless) pacer.Wait(world.targetFrameRate);
  }
  // Quitting waits for the last save to reach the disk.
  engine::BackgroundWriter::Flush();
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
