// Writes a fresh database with this game's project and the promoted games of the demo
// catalogue, and copies their creatives. The signature comes from the game's settings file and is never printed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#ifndef PRODUCT_SERVER_DEMO_DIR
#define PRODUCT_SERVER_DEMO_DIR "demo"
#endif

namespace productserver {

struct SeedOptions {
  std::string dbPath;
  std::filesystem::path creativesDir;   // empty: no pictures written
  std::filesystem::path settingsFile;   // the game's project settings (ProjectID, UserSignature)
  std::optional<std::int64_t> projectId; // overrides the settings' ProjectID
  // The demo catalogue: catalogue.json and its creatives (tools/art/make_crosspromo_art.py).
  std::filesystem::path demoDir = PRODUCT_SERVER_DEMO_DIR;
  // The generated demo clips (build/assets/Videos: <id>/video.mp4, <id>/interstitial_video.mp4);
  // empty: the catalogue has no videos. Given, each game gets both kinds, copied into the creatives.
  std::filesystem::path videosDir = {};
};

// Throws std::runtime_error on a missing or unreadable settings file or database.
void Seed(const SeedOptions& options);

} // namespace productserver
