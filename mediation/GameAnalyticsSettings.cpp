/*
 * Loads the analytics settings from their resource on first use and keeps that one object until a
 * process reset drops it. Later key updates change the object in memory only.
 */
#include "mediation/GameAnalyticsSettings.h"

#include "core/SettingsResource.h"
#include "engine/Fields.h"
#include "engine/ProcessState.h"

namespace TolvarInteractive::Vantrel {

void ResetGameAnalyticsSettings() { GameAnalyticsSettings::instance_.reset(); }

namespace {
[[maybe_unused]] const bool kReset = engine::OnProcessReset(ResetGameAnalyticsSettings);
}  // namespace

GameAnalyticsSettings& GameAnalyticsSettings::Load() {
  if (!instance_) {
    auto settings = std::make_unique<GameAnalyticsSettings>();
    if (auto json = Shared::ReadSettingsResource(ResourcePath, "GameAnalytics settings")) {
      engine::ReadContext ctx;
      engine::ReadRecord(*json, *settings, ctx);
      Shared::ReportSettingsErrors("GameAnalytics settings", ctx.errors);
      // A list of any length in the resource is cut or padded to the slot count, so the indexes
      // accepted by the two update methods exist.
      settings->gameKey.resize(kPlatformSlots);
      settings->secretKey.resize(kPlatformSlots);
    }
    instance_ = std::move(settings);
  }
  return *instance_;
}

void GameAnalyticsSettings::UpdateGameKey(int slot, const std::string& key) {
  // A slot outside the range is ignored.
  if (slot >= 0 && slot < kPlatformSlots) gameKey[slot] = key;
}

void GameAnalyticsSettings::UpdateSecretKey(int slot, const std::string& key) {
  if (slot >= 0 && slot < kPlatformSlots) secretKey[slot] = key;
}

}  // namespace TolvarInteractive::Vantrel
