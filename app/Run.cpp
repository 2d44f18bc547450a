#include <memory>

#include "app/Boot.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace app {

int Run(const Options& opts) {
  engine::Log::EnableConsole(true);
  engine::ManualClock manual;
  engine::WorldConfig cfg;
  cfg.headless = opts.headless;
  cfg.dataDir = opts.dataDir;
  if (opts.headless) cfg.clock = &manual;
  engine::World world(cfg);

  world.LoadScene(opts.scene);
  const double frameTime = 1.0 / 60.0;
  long long frame = 0;
  while (!engine::Application::quitRequested()) {
    if (opts.frames && frame >= *opts.frames) break;
    if (opts.seconds && world.time() >= *opts.seconds - 1e-9) break;
    if (opts.headless) manual.Advance(frameTime);
    world.Tick();
    ++frame;
  }
  return 0;
}

}  // namespace app
