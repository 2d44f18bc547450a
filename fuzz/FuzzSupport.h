// What the fuzz targets share: one scratch folder per fuzzing process (a data folder and an
// asset folder placed before the shipped ones), and a fresh headless world per input, so
// that no input sees what an earlier one left in the process.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace fuzz {

// Removed when the process ends normally; libFuzzer's own exits on a finding keep it for a look.
class Scratch {
 public:
  static Scratch& Get() {
    static Scratch s;
    return s;
  }
  const std::string& root() const { return root_; }
  std::string data() const { return root_ + "/data"; }
  std::string assets() const { return root_ + "/assets"; }
  // Writes `bytes` to `relative` under the scratch folder (folders made as needed); the full path.
  std::string Write(const std::string& relative, std::string_view bytes) const {
    std::string path = root_ + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A new file each time: truncating one in place makes ext4 flush it to disk on close.
    std::filesystem::remove(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) Fail("short write " + path);
    std::fclose(f);
    return path;
  }
  // Empties the data folder (an input's save file must not reach the next input).
  void ClearData() const {
    std::error_code ec;
    std::filesystem::remove_all(data(), ec);
    std::filesystem::create_directories(data(), ec);
  }

  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "fuzz harness: %s\n", why.c_str());
    std::abort();
  }

 private:
  Scratch() {
    // A memory file system where there is one: the save path flushes every write to disk,
    // which would otherwise bound a run to the disk's pace.
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/trooper-fuzz-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    if (!made) Fail("cannot make a scratch folder");
    root_ = made;
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(assets());
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string root_;
};

// A headless world on a manual clock over the scratch folders, with the log captured (and
// its lines dropped with the world) instead of printed for every input.
class FreshWorld {
 public:
  FreshWorld() {
    static const bool quiet = [] {
      engine::Log::EnableConsole(false);
      engine::Log::StartCapture();
      return true;
    }();
    (void)quiet;
    engine::Log::ClearCaptured();
    engine::WorldConfig cfg;
    cfg.clock = &clock_;
    cfg.headless = true;
    cfg.dataDir = Scratch::Get().data();
    cfg.assetRoots = engine::Application::DefaultAssetRoots();
    cfg.assetRoots.insert(cfg.assetRoots.begin(), Scratch::Get().assets());
    world_ = std::make_unique<engine::World>(cfg);
  }
  ~FreshWorld() {
    world_.reset();
    engine::Log::ClearCaptured();
  }
  engine::World& world() { return *world_; }
  // Runs `n` frames of a sixtieth of a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock_.Advance(1.0 / 60.0);
      world_->Tick();
    }
  }

 private:
  engine::ManualClock clock_;
  std::unique_ptr<engine::World> world_;
};

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
