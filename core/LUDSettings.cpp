/*
 * Keeps one settings asset per world, built by the first Instance() call and held in the world's
 * state. The getters read that asset and the Override functions change it in memory. The server
 * override lives apart from it, in two process-wide strings that are applied at each load and at
 * once to an asset already loaded. OverrideSharedData copies values out to SharedUtils, so a later
 * change to the asset reaches SharedUtils only when it is called again.
 */
#include "core/LUDSettings.h"

#include "core/FoundationEvents.h"
#include "core/ServerUrl.h"
#include "core/SettingsResource.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace TolvarInteractive::Ludora::Settings {

using Shared::SharedUtils;

namespace {
struct LoadedLudSettings {
  std::unique_ptr<LUDSettings> asset;
};

// The command line's choice, so it belongs to the process and every world follows it.
std::string& Override() {
  static std::string base;
  return base;
}
// Empty means the override replaces whatever server the asset names.
std::string& OverrideInPlaceOf() {
  static std::string replaced;
  return replaced;
}

void ApplyOverride(LUDSettings& s) {
  if (Override().empty()) return;
  // The comparison is of exact text: an asset whose address differs only by a trailing slash does
  // not match, and keeps both its server and its probe address.
  if (!OverrideInPlaceOf().empty() && s.ServerBaseURL != OverrideInPlaceOf()) return;
  // The base is kept as given; each request joins its path to it.
  s.ServerBaseURL = Override();
  s.ProbeURL = Shared::JoinServerUrl(Override(), "/probe");
}
}  // namespace

void LUDSettings::SetServerOverride(std::string baseUrl, std::string onlyInPlaceOf) {
  Override() = std::move(baseUrl);
  OverrideInPlaceOf() = std::move(onlyInPlaceOf);
  // FindState only looks, so setting an override never triggers a load; an asset not yet loaded
  // picks the override up in Instance().
  if (engine::World* world = engine::World::Current())
    if (auto* loaded = world->FindState<LoadedLudSettings>(); loaded && loaded->asset) ApplyOverride(*loaded->asset);
}

const std::string& LUDSettings::ServerOverride() { return Override(); }

std::unique_ptr<LUDSettings>& LUDSettings::instance() {
  return engine::World::Get().State<LoadedLudSettings>().asset;
}

LUDSettings& LUDSettings::Instance() {
  std::unique_ptr<LUDSettings>& held = instance();
  if (!held) {
    // The asset is filled before it is stored, so `held` stays null meanwhile: anything called
    // during the load must not call Instance(), or it would start a second load.
    auto asset = std::make_unique<LUDSettings>();
    if (auto json = Shared::ReadSettingsResource(ResourcePath, "LUDSettings")) {
      engine::ReadContext ctx;
      engine::ReadRecord(*json, *asset, ctx);
      // Done before the errors are reported, so the signature is already registered as a secret
      // when they reach the log.
      SharedUtils::AddLogSecret(asset->UserSignature);
      Shared::ReportSettingsErrors("LUDSettings", ctx.errors);
    }
    // Runs after the read, which would otherwise overwrite the override, and also when there was
    // no resource and the asset holds defaults.
    ApplyOverride(*asset);
    held = std::move(asset);
  }
  return *held;
}

// Gives a copy, so changing it leaves the asset alone. An empty record and a Platform outside the
// four cases both give nothing.
std::optional<ProjectInfo> LUDSettings::GetProjectInfo() {
  LUDSettings& s = Instance();
  switch (s.Platform) {
    case Platforms::Google: return s.ProjectData_Google;
    case Platforms::Apple: return s.ProjectData_Apple;
    case Platforms::Amazon: return s.ProjectData_Amazon;
    case Platforms::UDP: return s.ProjectData_UDP;
  }
  return std::nullopt;
}

std::optional<ProjectInfo> LUDSettings::GetProjectInfoExplicit(Platforms platform) {
  LUDSettings& s = Instance();
  switch (platform) {
    case Platforms::Google: return s.ProjectData_Google;
    case Platforms::Apple: return s.ProjectData_Apple;
    case Platforms::Amazon: return s.ProjectData_Amazon;
    case Platforms::UDP: return s.ProjectData_UDP;
  }
  // Only an unknown platform gets here; a known one with an empty record returns nothing above, so
  // callers still have to check.
  return ProjectInfo();
}

Shared::Brands LUDSettings::GetBrand() {
  auto info = GetProjectInfo();
  return info ? info->Brand : Shared::Brands::Strevon;
}

std::optional<std::string> LUDSettings::GetBrandLogo() {
  // The path is returned without an extension, although the search tries three.
  std::string path = "TolvarInteractive/BrandLogo/" + std::string(engine::ToName(GetBrand()));
  if (!engine::Resources::Find(path, {".png", ".jpg", ".jpeg"})) return std::nullopt;
  return path;
}

std::string LUDSettings::GetRateUsURL() {
  LUDSettings& s = Instance();
  switch (s.Platform) {
    case Platforms::Google: return s.RateUs_Google;
    case Platforms::Apple: return s.RateUs_Apple;
    case Platforms::Amazon: return s.RateUs_Amazon;
    case Platforms::UDP: return "UPD RateUs";
  }
  return {};
}

// A value is not proof of a link: a field the resource leaves out still holds "Not Fetched".
std::optional<std::string> LUDSettings::GetMoreGamesURL() {
  LUDSettings& s = Instance();
  switch (s.Platform) {
    case Platforms::Google: return s.MoreGames_Google;
    case Platforms::Apple: return s.MoreGames_Apple;
    case Platforms::Amazon: return s.MoreGames_Amazon;
    case Platforms::UDP: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<AdPlacements> LUDSettings::GetPlacementByName(Shared::PlacementNames placementName) {
  for (const auto& p : Instance().AdPlacement)
    if (p.PlacementName == placementName) return p;
  return std::nullopt;
}

void LUDSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                          bool enableLogs, Shared::CampaignType campaignType,
                                          Shared::CampaignType campaignOverride) {
  LUDSettings& s = Instance();
  s.EnableTestAds = enableTestAds;
  s.EnableAdvertisements = enableAdvertismenets;
  s.EnableCrossPromo = enableCrosspromo;
  s.EnableLogs = enableLogs;
  s.CampaignType = campaignType;
  s.ReceiveUniversalAds = campaignOverride;
}

// Replaces the whole list, so an empty one removes every placement.
void LUDSettings::OverridePlacements(std::vector<AdPlacements> placements) {
  Instance().AdPlacement = std::move(placements);
}

void LUDSettings::OverrideSharedData() {
  LUDSettings& s = Instance();
  std::optional<ProjectInfo> info = GetProjectInfo();
  if (!info) {
    engine::Log::Warning("LUDSettings: no project record for the platform " +
                         std::string(engine::ToName(s.Platform)) + ", brand and category keep their defaults");
    // Makes the `info->` reads below valid.
    info = ProjectInfo();
  }
  SharedUtils::ProjectID() = s.ProjectID;
  SharedUtils::Signature() = s.UserSignature;
  SharedUtils::EnableLogs() = s.EnableLogs;
  SharedUtils::TestAds() = s.EnableTestAds;
  SharedUtils::Brand() = info->Brand;
  SharedUtils::GameOrientation() = s.ProjectOrientation;
  // The mediation layer keeps UDP apart; the framework's server exchanges treat it as Google.
  SharedUtils::Platform() = s.Platform == Platforms::UDP ? Platforms::Google : s.Platform;
  SharedUtils::Category() = info->Category;
  // Raised last, so subscribers that read SharedUtils see the new values. On UDP they receive UDP
  // here while SharedUtils::Platform() says Google.
  Shared::FoundationEvents::MediationSettingsChanged().Invoke({s.Platform, s.EnableLogs, info->Brand});
}

void LUDSettings::ResetAdvertisementsData() {
  LUDSettings& s = Instance();
  s.Icon.clear();
  // Swapping with an empty temporary frees the list's storage, which clear() would keep.
  std::vector<std::string>().swap(s.InterstitialAds);
  std::vector<std::string>().swap(s.VideoAds);
  std::vector<std::string>().swap(s.InterstitialVideoAds);
}

}  // namespace TolvarInteractive::Ludora::Settings
