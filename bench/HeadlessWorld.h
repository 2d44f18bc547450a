// A headless world on a manual clock over a temporary data folder, for benchmarks; and the
// same with a hidden window, for the frames a player's screen costs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/World.h"
#include "render/RenderSystem.h"

namespace bench_support {

struct HeadlessWorld {
  HeadlessWorld() : HeadlessWorld(true) {}
  explicit HeadlessWorld(bool headless) {
    char tmpl[] = "/tmp/trooper-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    dir = made ? made : "/tmp";
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = headless;
    cfg.dataDir = dir;
    world = std::make_unique<engine::World>(cfg);
  }
  ~HeadlessWorld() {
    world.reset();
    std::error_code ec;
    if (dir != "/tmp") std::filesystem::remove_all(dir, ec);
  }
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;
  void Frame() {
    clock.Advance(1.0 / 60.0);
    world->Tick();
  }

  std::string dir;
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
};

// A hidden window without vsync, so frames run as fast as they are drawn. Run under a
// display (xvfb-run -a); `gl()` says whether the OpenGL renderer took it.
struct WindowedWorld : HeadlessWorld {
  WindowedWorld() : HeadlessWorld(false) {
    render::RenderConfig rc;
    rc.window.hidden = true;
    rc.window.vsync = false;
    rs = &render::RenderSystem::Install(rc);
  }
  bool gl() const { return std::string(rs->renderer().name()) == "gl"; }

  render::RenderSystem* rs = nullptr;
};

}  // namespace bench_support
