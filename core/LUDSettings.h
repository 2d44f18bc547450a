// The framework's settings asset: project identity per store platform, advertisement and
// logging switches, store and social links, level and player locks, scene-transition
// and time-scale values, advertisement placements.
//
// Loaded on first use from the resource "TolvarInteractive/Ludora/LUDSettings"; a missing
// or unreadable resource gives an asset of defaults (logged, never saved). The server's
// replies override values in memory only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/SettingsRecords.h"

namespace TolvarInteractive::Ludora::Settings {

using Shared::Orientation;
using Shared::Platforms;
using Shared::Stage;

class LUDSettings {
 public:
  static constexpr const char* ResourcePath = "TolvarInteractive/Ludora/LUDSettings";

  std::string UserSignature;
  int32_t ProjectID = 0;
  Platforms Platform = Platforms::Google;
  Orientation ProjectOrientation = Orientation::Landscape;
  std::optional<ProjectInfo> ProjectData_Google;
  std::optional<ProjectInfo> ProjectData_Apple;
  std::optional<ProjectInfo> ProjectData_Amazon;
  std::optional<ProjectInfo> ProjectData_UDP;
  std::string AppleID;
  std::string Icon;  // resource path of a picture
  bool EnableAdvertisements = false;
  bool EnableTestAds = false;
  bool EnableCrossPromo = false;
  Shared::CampaignType CampaignType = Shared::CampaignType::LocalCampaign;
  Shared::CampaignType ReceiveUniversalAds = Shared::CampaignType::UniversalCampaign;
  bool EnableLogs = false;
  std::string RateUs_Google = "Not Fetched";
  std::string RateUs_Amazon = "Not Fetched";
  std::string RateUs_Apple = "Not Fetched";
  std::string MoreGames_Google = "Not Fetched";
  std::string MoreGames_Amazon = "Not Fetched";
  std::string MoreGames_Apple = "Not Fetched";
  std::string SocialMedia_Facebook = "Not Fetched";
  std::string SocialMedia_Instagram = "Not Fetched";
  std::string SocialMedia_Youtube = "Not Fetched";
  std::string PromoText_1;
  std::string PromoText_2;
  std::string PromoText_3;
  std::vector<std::string> InterstitialAds;       // resource paths of pictures
  std::vector<std::string> InterstitialVideoAds;  // resource paths of video clips
  std::vector<std::string> VideoAds;              // resource paths of video clips
  bool EnableGameStore = false;
  bool FadeTransition = true;
  float FadeSpeed = 1.5f;
  float DefaultTimeScale = 1.0f;
  float PauseTimeScale = 0.01f;
  bool LockLevels = true;
  int32_t PlayableLevels = 10;
  bool LockPlayers = true;
  int32_t TotalPlayers = 3;
  std::vector<AdPlacements> AdPlacement;
  Stage ProjectStage = Stage::TESTING;
  // The product server (scheme and host, no trailing path) and the always-reachable
  // address the bootstrap probes before it talks to the server.
  std::string ServerBaseURL = "http://127.0.0.1:8765";
  std::string ProbeURL = "http://127.0.0.1:8765/probe";

  // The current world's loaded asset (null until the first Instance() there).
  static std::unique_ptr<LUDSettings>& instance();
  static LUDSettings& Instance();
  // A product server that takes the asset's place (ServerBaseURL, and ProbeURL as its
  // "/probe") in the current world's asset and in every one loaded later in the process:
  // the command line's --server, and the tests' unreachable address. With `onlyInPlaceOf`,
  // only loads whose asset names that server are changed. Empty: the asset's own.
  static void SetServerOverride(std::string baseUrl, std::string onlyInPlaceOf = {});
  static const std::string& ServerOverride();

  static const std::string& GetSignature() { return Instance().UserSignature; }
  static int32_t GetProjectID() { return Instance().ProjectID; }
  static Platforms GetPlatform() { return Instance().Platform; }
  static Stage GetProjectStage() { return Instance().ProjectStage; }
  static bool IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
  static bool IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
  static bool IsGameStoreEnabled() { return Instance().EnableGameStore; }
  static bool EnableFadeTransition() { return Instance().FadeTransition; }
  static float GetFadeSpeed() { return Instance().FadeSpeed; }
  static float GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
  static float GetPauseTimeScale() { return Instance().PauseTimeScale; }
  static int32_t GetPlayableLevels() { return Instance().PlayableLevels; }
  static bool GetLockLevels() { return Instance().LockLevels; }
  static int32_t GetTotalPlayers() { return Instance().TotalPlayers; }
  static bool GetLockPlayers() { return Instance().LockPlayers; }
  static const std::string& GetFacebookURL() { return Instance().SocialMedia_Facebook; }
  static const std::string& GetInstagramURL() { return Instance().SocialMedia_Instagram; }
  static const std::string& GetYoutubeURL() { return Instance().SocialMedia_Youtube; }
  static const std::string& GetServerBaseURL() { return Instance().ServerBaseURL; }
  static const std::string& GetProbeURL() { return Instance().ProbeURL; }

  static void SetTotalPlayers(int32_t PlayersCount) { Instance().TotalPlayers = PlayersCount; }

  // The current platform's project record; nothing when the designers left it empty.
  static std::optional<ProjectInfo> GetProjectInfo();
  // The record of `platform`; an empty record for a value outside the four platforms.
  static std::optional<ProjectInfo> GetProjectInfoExplicit(Platforms platform);
  // The current record's brand (Strevon when there is no record).
  static Shared::Brands GetBrand();
  // Resource path of the brand's logo picture ("TolvarInteractive/BrandLogo/<Brand>");
  // nothing when no such picture is shipped.
  static std::optional<std::string> GetBrandLogo();
  static std::string GetRateUsURL();
  // Nothing on UDP.
  static std::optional<std::string> GetMoreGamesURL();
  // The first placement of that name, in list order.
  static std::optional<AdPlacements> GetPlacementByName(Shared::PlacementNames placementName);

  static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                      bool enableLogs, Shared::CampaignType campaignType,
                                      Shared::CampaignType campaignOverride);
  static void OverridePlacements(std::vector<AdPlacements> placements);
  // Copies the project identity into SharedUtils, then passes platform, logging and
  // brand to the mediation settings (through FoundationEvents::MediationSettingsChanged).
  static void OverrideSharedData();
  // Drops the local cross-promotion material.
  static void ResetAdvertisementsData();

  // Designers' editor operations.
  void ResetAllSettings();
  void CopyGoogleSettingstoOthers();
  bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;

  template <class V>
  void VisitFields(V& v) {
    v("UserSignature", UserSignature);
    v("ProjectID", ProjectID);
    v("Platform", Platform);
    v("ProjectOrientation", ProjectOrientation);
    v("ProjectData_Google", ProjectData_Google);
    v("ProjectData_Apple", ProjectData_Apple);
    v("ProjectData_Amazon", ProjectData_Amazon);
    v("ProjectData_UDP", ProjectData_UDP);
    v("AppleID", AppleID);
    v("Icon", Icon);
    v("EnableAdvertisements", EnableAdvertisements);
    v("EnableTestAds", EnableTestAds);
    v("EnableCrossPromo", EnableCrossPromo);
    v("CampaignType", CampaignType);
    v("ReceiveUniversalAds", ReceiveUniversalAds);
    v("EnableLogs", EnableLogs);
    v("RateUs_Google", RateUs_Google);
    v("RateUs_Amazon", RateUs_Amazon);
    v("RateUs_Apple", RateUs_Apple);
    v("MoreGames_Google", MoreGames_Google);
    v("MoreGames_Amazon", MoreGames_Amazon);
    v("MoreGames_Apple", MoreGames_Apple);
    v("SocialMedia_Facebook", SocialMedia_Facebook);
    v("SocialMedia_Instagram", SocialMedia_Instagram);
    v("SocialMedia_Youtube", SocialMedia_Youtube);
    v("PromoText_1", PromoText_1);
    v("PromoText_2", PromoText_2);
    v("PromoText_3", PromoText_3);
    v("InterstitialAds", InterstitialAds);
    v("InterstitialVideoAds", InterstitialVideoAds);
    v("VideoAds", VideoAds);
    v("EnableGameStore", EnableGameStore);
    v("FadeTransition", FadeTransition);
    v("FadeSpeed", FadeSpeed);
    v("DefaultTimeScale", DefaultTimeScale);
    v("PauseTimeScale", PauseTimeScale);
    v("LockLevels", LockLevels);
    v("PlayableLevels", PlayableLevels);
    v("LockPlayers", LockPlayers);
    v("TotalPlayers", TotalPlayers);
    v("AdPlacement", AdPlacement);
    v("ProjectStage", ProjectStage);
    v("ServerBaseURL", ServerBaseURL);
    v("ProbeURL", ProbeURL);
  }
};

}  // namespace TolvarInteractive::Ludora::Settings
