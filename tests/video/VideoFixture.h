// A headless world on a manual clock with the video system in lockstep, and the clips the
// build draws (build/assets/Videos/Test) or that a test makes for itself.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AdClip.h"
#include "engine/GameObject.h"
#include "engine/WorldFixture.h"
#include "video/VideoPlayer.h"
#include "video/VideoSystem.h"

namespace testing_support {

inline std::string GeneratedClip(const std::string& name) {
  // Built by appending: gcc 12 warns falsely (-Warray-bounds) on the chained form at -O1.
  std::string path = TROOPER_GEN_ASSETS_DIR;
  path.append("/Videos/Test/").append(name);
  return path;
}

class VideoTest : public WorldTest {
 protected:
  VideoTest() { video::VideoSystem::Get().SetLockstep(true); }
  // A failing case shows what the player logged.
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : engine::Log::Captured()) std::printf("  log: %s\n", line.text.c_str());
  }

  // A player on a new object, with counters of its events.
  video::VideoPlayer* MakePlayer(const std::string& url) {
    auto* o = world->CreateObject("Video");
    auto* p = o->AddComponent<video::VideoPlayer>();
    p->SetUrl(url);
    p->prepareCompleted.Add(engine::HandlerKey::Named(this, "prepared"), [this](video::VideoPlayer*) { ++prepared; });
    p->endReached.Add(engine::HandlerKey::Named(this, "ended"), [this](video::VideoPlayer*) { ++ended; });
    p->errorReceived.Add(engine::HandlerKey::Named(this, "error"),
                         [this](video::VideoPlayer*, const std::string& m) { errors.push_back(m); });
    return p;
  }

  // Writes a clip of our own into the temporary folder.
  std::string MakeClip(const std::string& name, const videogen::ClipPlan& plan) {
    const std::string path = data.file(name);
    std::string error;
    EXPECT_TRUE(videogen::WriteAdClip(path, plan, error)) << error;
    return path;
  }
  std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  int prepared = 0;
  int ended = 0;
  std::vector<std::string> errors;
};

}  // namespace testing_support
