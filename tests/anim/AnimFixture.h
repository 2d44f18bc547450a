// A world with an asset folder of its own (searched before the shipped assets, when
// asked for), and helpers to make controllers from text.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "engine/Resources.h"
#include "engine/WorldFixture.h"

namespace testing_support {

class AnimWorldTest : public WorldTest {
 protected:
  explicit AnimWorldTest(bool shippedAssets = false) {
    // The same world as WorldTest's, reading assets from a folder of this test.
    world.reset();
    engine::Resources::ClearCache();
    engine::WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    cfg.dataDir = data.path();
    cfg.assetRoots = {assets.path()};
    if (shippedAssets) cfg.assetRoots.push_back(TROOPER_ASSETS_DIR);
    world = std::make_unique<engine::World>(cfg);
  }
  ~AnimWorldTest() override { engine::Resources::ClearCache(); }

  // Writes assets/Resources/<path>.json.
  void WriteResource(const std::string& path, const std::string& text) {
    auto file = std::filesystem::path(assets.path()) / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void WriteScene(const std::string& name, const std::string& text) {
    auto file = std::filesystem::path(assets.path()) / "scenes" / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  static std::shared_ptr<const anim::AnimatorController> Controller(const std::string& json) {
    return anim::AnimatorController::FromJson(engine::Json::parse(json), "test");
  }

  TempDir assets;
};

}  // namespace testing_support
