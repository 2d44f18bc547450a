// The mediation layer's settings asset, loaded on first use from the resource
// "TolvarInteractive/Vantrel/VTSettings" (defaults when it is missing or unreadable).
// The project settings pass their platform, logging switch and brand to it at start-up;
// the identifiers exchange with the product server replaces the per-platform keys, the
// banner values and the advertisement timer. Nothing is written back to the resource.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/SharedRecords.h"
#include "engine/Routine.h"
#include "mediation/VTRecords.h"

namespace TolvarInteractive::Vantrel {

using Shared::Brands;
using Shared::Platforms;

// What the identifiers exchange hands back to the mediation controller that runs it.
struct MediationExchangeHooks {
  // After a reply was applied: the controller takes GetAdTimer() as its timer length.
  std::function<void()> onFetched;
  // After the exchange, read or not (but not after a reply that could not be read).
  std::function<void()> initializeMediation;
};

class VTSettings {
 public:
  static constexpr const char* VTSettingsAssetName = "VTSettings";
  static constexpr const char* VTSettingsPath = "Resources/TolvarInteractive/Vantrel";
  static constexpr const char* VTSettingsAssetExtension = ".asset";
  static constexpr const char* ResourcePath = "TolvarInteractive/Vantrel/VTSettings";

  bool EnablePlugin = false;
  // None and empty differ for the editor's signature check.
  std::optional<std::string> UserSignature;
  std::string BundleIdentifier;
  Brands Brand = Brands::Strevon;
  Platforms Platform = Platforms::Google;
  bool EnableTimer = true;
  float TimerValue = 20.0f;
  std::string MEDKEY_Google;
  std::string MEDKEY_Amazon;
  std::string MEDKEY_Apple;
  std::optional<AdMobIDs> AdmobIDs_Google;
  std::optional<AdMobIDs> AdmobIDs_Amazon;
  std::optional<AdMobIDs> AdmobIDs_Apple;
  std::string Facebook_AppID;
  std::string FramePlay_GameID;
  std::string FramePlay_APIKey;
  std::optional<GameAnalyticsIDs> GameAnalyticsIDs_Google;
  std::optional<GameAnalyticsIDs> GameAnalyticsIDs_Amazon;
  std::optional<GameAnalyticsIDs> GameAnalyticsIDs_Apple;
  std::optional<AdIds> Google_IDs;
  std::optional<AdIds> Amazon_IDs;
  std::optional<AdIds> Apple_IDs;
  BannerData banner_Google;
  BannerData banner_Apple;
  BannerData banner_Amazon;
  std::string error;
  std::vector<std::string> SKAdNetworkIDs;
  BannerSizes BannerSize = BannerSizes::SMART;
  int32_t BannerPosition = 2;
  bool enableIconAd = false;
  bool enableBannerAd = false;
  bool enableInterstitialAd = true;
  bool enableIntersitialVideoAd = true;
  bool enableVideoAd = true;
  bool enableNativeAd = true;
  bool enableNativeVideoAd = true;
  bool Logs = false;
  bool Validation = false;
  // Where the consent flow asks for the user's region (a GET answered with
  // {"is_request_in_eea_or_unknown": ...}); empty: the product server's "/getconfig/pubvendors".
  std::string RegionServiceURL;
  // The pacing rules (all off in a new asset).
  AdPacingSettings Pacing;

  // The current world's loaded asset (null until the first Instance() there).
  static std::unique_ptr<VTSettings>& instance();
  static VTSettings& Instance();

  static std::string GetSignature() { return Instance().UserSignature.value_or(""); }
  static Brands GetBrand() { return Instance().Brand; }
  static Platforms GetPlatform() { return Instance().Platform; }
  static bool IsAdTimerEnabled() { return Instance().EnableTimer; }
  static float GetAdTimer() { return Instance().TimerValue; }
  static const std::string& GetMediationKey_Google() { return Instance().MEDKEY_Google; }
  static const std::string& GetMediationKey_Apple() { return Instance().MEDKEY_Apple; }
  static const std::string& GetFacebookKey() { return Instance().Facebook_AppID; }
  static bool GetLogs() { return Instance().Logs; }
  static bool GetValidation() { return Instance().Validation; }
  static int32_t GetBannerPosition() { return Instance().BannerPosition; }
  static const AdPacingSettings& GetPacing() { return Instance().Pacing; }
  static bool EnableIconAd() { return Instance().enableIconAd; }
  static bool EnableBannerAd() { return Instance().enableBannerAd; }
  static bool EnableInterstitialAd() { return Instance().enableInterstitialAd; }
  static bool EnableIntersitialVideoAd() { return Instance().enableIntersitialVideoAd; }
  static bool EnableVideoAd() { return Instance().enableVideoAd; }
  static bool EnableNativeAd() { return Instance().enableNativeAd; }
  static bool EnableNativeVideoAd() { return Instance().enableNativeVideoAd; }

  // Google and Amazon share the Google id; Apple has its own; UDP has none.
  static std::string GetAdmobAppID();
  // The predefined size for BannerSize; any value outside the four is the smart size.
  static BannerSizes GetBannerSize();

  static void SetBrand(Brands brand) { Instance().Brand = brand; }
  static void SetLogs(bool logs) { Instance().Logs = logs; }
  static void SetPlatform(Platforms platform) { Instance().Platform = platform; }
  // Switches the timer on; the length changes only for the current platform.
  static void SetAdTimer(float timer, Platforms platform);
  static void OverrideMediationKeys(const std::vector<Shared::MediationData>& data);

  // Applies the identifiers reply, then SetMediationIDs() and SetBannerValues().
  static void SetMediationDataFromServer(const std::vector<BannerData>& bannerData,
                                         const std::vector<AdIdData>& adIdData);
  static void SetMediationIDs();
  static void SetBannerValues();
  static void SetBuildTimeParameters(const std::string& signature, Brands brand, Platforms platform,
                                     const std::string& buildStage);

  // The identifiers exchange with the product server, run by the mediation controller:
  //   StartCoroutine(VTSettings::Instance().FetchMediationData(hooks));
  // An operation of the asset rather than a static one: clang 14 cannot build a free
  // coroutine with fuzzing coverage ("Cannot represent a difference across sections").
  // It reads the asset only through Instance(), never through the object it was called on.
  engine::Routine FetchMediationData(MediationExchangeHooks hooks);

  // Designers' editor checks (they read the asset's own values, not the arguments).
  bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;
  bool ValidateBrand(Brands brand, std::string& errorMessage) const;
  bool CanGetIDs();
  bool CanSyncMediationKey() const;
  // Editor operations; nothing happens at run time.
  void TogglePluginState() {}
  void SetScriptDefineSymbols(const std::string&, bool) {}
  void FetchMediationDataFromServer(bool) {}
  void DisablePlugin() { EnablePlugin = false; }

  template <class V>
  void VisitFields(V& v) {
    v("EnablePlugin", EnablePlugin);
    v("UserSignature", UserSignature);
    v("BundleIdentifier", BundleIdentifier);
    v("Brand", Brand);
    v("Platform", Platform);
    v("EnableTimer", EnableTimer);
    v("TimerValue", TimerValue);
    v("MEDKEY_Google", MEDKEY_Google);
    v("MEDKEY_Amazon", MEDKEY_Amazon);
    v("MEDKEY_Apple", MEDKEY_Apple);
    v("AdmobIDs_Google", AdmobIDs_Google);
    v("AdmobIDs_Amazon", AdmobIDs_Amazon);
    v("AdmobIDs_Apple", AdmobIDs_Apple);
    v("Facebook_AppID", Facebook_AppID);
    v("FramePlay_GameID", FramePlay_GameID);
    v("FramePlay_APIKey", FramePlay_APIKey);
    v("GameAnalyticsIDs_Google", GameAnalyticsIDs_Google);
    v("GameAnalyticsIDs_Amazon", GameAnalyticsIDs_Amazon);
    v("GameAnalyticsIDs_Apple", GameAnalyticsIDs_Apple);
    v("Google_IDs", Google_IDs);
    v("Amazon_IDs", Amazon_IDs);
    v("Apple_IDs", Apple_IDs);
    v("banner_Google", banner_Google);
    v("banner_Apple", banner_Apple);
    v("banner_Amazon", banner_Amazon);
    v("error", error);
    v("SKAdNetworkIDs", SKAdNetworkIDs);
    v("BannerSize", BannerSize);
    v("BannerPosition", BannerPosition);
    v("enableIconAd", enableIconAd);
    v("enableBannerAd", enableBannerAd);
    v("enableInterstitialAd", enableInterstitialAd);
    v("enableIntersitialVideoAd", enableIntersitialVideoAd);
    v("enableVideoAd", enableVideoAd);
    v("enableNativeAd", enableNativeAd);
    v("enableNativeVideoAd", enableNativeVideoAd);
    v("Logs", Logs);
    v("Validation", Validation);
    v("RegionServiceURL", RegionServiceURL);
    v("Pacing", Pacing);
  }

 private:
  // The brand check shared by ValidateBrand and CanGetIDs; `message` empty when it passed
  // or failed without one.
  bool BrandMatchesIdentifier(std::string& message) const;
};

}  // namespace TolvarInteractive::Vantrel
