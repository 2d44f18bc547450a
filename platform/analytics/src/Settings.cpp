#include "analytics/Settings.h"

#include <memory>

#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace analytics {

namespace {

// The current world's keys, read on first use there.
struct LoadedAnalyticsSettings {
  std::unique_ptr<Settings> settings;
};
std::unique_ptr<Settings>& Instance() { return engine::World::Get().State<LoadedAnalyticsSettings>().settings; }

// Read by hand rather than through the resource cache: a parser's message quotes the
// file, and the file holds the secret keys.
void ReadInto(Settings& s) {
  auto file = engine::Resources::Find(Settings::ResourcePath, {".json"});
  if (!file) return;  // none shipped: empty keys
  std::string why;
  auto text = engine::Files::ReadAll(*file, engine::Files::kDataFileLimit, &why);
  if (!text) {
    engine::Log::Warning("Analytics: " + *file + " could not be read (" + why + "); the keys stay empty");
    return;
  }
  auto json = engine::ParseJson(*text);
  if (!json) {
    engine::Log::Warning("Analytics: " + *file + " is not a JSON settings object; the keys stay empty");
    return;
  }
  engine::ReadContext ctx;
  engine::ReadRecord(*json, s, ctx);
  // Field names and types only: the values are keys.
  for (const auto& e : ctx.errors) engine::Log::Warning("Analytics: " + *file + ": " + e);
  s.gameKey.resize(Settings::kPlatformSlots);
  s.secretKey.resize(Settings::kPlatformSlots);
}

}  // namespace

Settings& Settings::Load() {
  auto& instance = Instance();
  if (!instance) {
    instance = std::make_unique<Settings>();
    ReadInto(*instance);
  }
  return *instance;
}

void Settings::UpdateGameKey(int slot, const std::string& key) {
  if (slot >= 0 && slot < kPlatformSlots) gameKey[slot] = key;
}

void Settings::UpdateSecretKey(int slot, const std::string& key) {
  if (slot >= 0 && slot < kPlatformSlots) secretKey[slot] = key;
}

}  // namespace analytics
