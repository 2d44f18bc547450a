// A headless world on a manual clock over a temporary data folder, for benchmarks.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/World.h"

namespace bench_support {

struct HeadlessWorld {
  HeadlessWorld() {
    char tmpl[] = "/tmp/trooper-bench-XXXXXX";
    const char* made = mkdtemp(tmpl);
    dir = made ? made : "/tmp";
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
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

}  // namespace bench_support
