// A headless world on a manual clock whose first asset folder is a fresh temporary one
// (the built-in and generated assets stay reachable behind it); the log is captured.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "sound/AudioSource.h"
#include "sound/AudioSystem.h"

namespace testing_support {

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    engine::Log::StartCapture();
    MakeWorld(true);
  }
  // Replaces the world (and with it the audio system and every cache).
  void MakeWorld(bool headless) {
    world.reset();
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = headless;
    cfg.dataDir = data.path();
    cfg.assetRoots = {assets.path()};
    for (auto& r : engine::Application::DefaultAssetRoots()) cfg.assetRoots.push_back(r);
    world = std::make_unique<engine::World>(cfg);
  }
  ~SoundTest() override {
    world.reset();
    engine::Log::StopCapture();
  }

  void Frame(double dt = 0.05) {
    clock.Advance(dt);
    world->Tick();
  }
  void RunFor(double seconds, double dt = 0.05) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) Frame(dt);
  }

  // Writes a file under <temp assets>/Resources/.
  void WriteResource(const std::string& path, const std::string& content) {
    std::string file = assets.path() + "/Resources/" + path;
    engine::Files::MakeDirs(file.substr(0, file.find_last_of('/')));
    std::ofstream(file, std::ios::binary) << content;
  }

  // A silent clip of `seconds` at 1 kHz, mono.
  static sound::AudioClipPtr Clip(const std::string& name, double seconds) {
    return sound::AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), 1, 1000);
  }

  sound::AudioSource* NewSource(const std::string& name = "Speaker") {
    return world->CreateObject(name)->AddComponent<sound::AudioSource>();
  }

  TempDir data;
  TempDir assets;
  engine::ManualClock clock;
  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
