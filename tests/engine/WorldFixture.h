// A fresh world on a manual clock, with the log captured. Its first asset folder is a
// fresh temporary one (the built-in assets stay reachable behind it), and its persistent
// data folder another.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/trooper-test-XXXXXX";
    const char* made = mkdtemp(tmpl);
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` to `name` (folders made as needed) and returns the full path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::string full = file(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full;
  }

 private:
  std::string path_;
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    engine::Log::StartCapture();
    MakeWorld();
  }
  ~WorldTest() override {
    world.reset();
    engine::Log::StopCapture();
  }
  // A new world over the same folders, as after a restart of the process.
  void MakeWorld() {
    world.reset();
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.wallClock = wallClock;
    cfg.headless = true;
    cfg.dataDir = data.path();
    cfg.assetRoots = engine::Application::DefaultAssetRoots();
    cfg.assetRoots.insert(cfg.assetRoots.begin(), assets.path());
    world = std::make_unique<engine::World>(cfg);
  }
  // Writes a scene file assets/scenes/<name>.json into the temporary asset folder.
  void WriteScene(const std::string& name, const std::string& json) {
    // Built by appending: gcc 12 warns falsely (-Warray-bounds) on the chained form at -O1.
    std::string path = "scenes/";
    path.append(name).append(".json");
    assets.Write(path, json);
  }
  // Writes a resource assets/Resources/<path>.json.
  void WriteResource(const std::string& path, const std::string& json) {
    assets.Write("Resources/" + path + ".json", json);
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
  // Captured log lines of a level, in order.
  std::vector<std::string> Lines(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Captured())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> Errors() const { return Lines(engine::LogLevel::Error); }

  TempDir data;
  TempDir assets;
  engine::ManualClock clock;
  // The calendar of the next MakeWorld (null: the system's).
  engine::Clock* wallClock = nullptr;
  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
