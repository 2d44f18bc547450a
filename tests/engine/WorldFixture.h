// A fresh world on a manual clock, with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/trooper-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    engine::Log::StartCapture();
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    cfg.dataDir = data.path();
    world = std::make_unique<engine::World>(cfg);
  }
  ~WorldTest() override {
    world.reset();
    engine::Log::StopCapture();
  }
  // Advances the clock by dt and runs one frame.
  void Frame(double dt = 1.0 / 60.0) {
    clock.Advance(dt);
    world->Tick();
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void RunFor(double seconds, double dt = 1.0 / 60.0) {
    int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
  }

  TempDir data;
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
