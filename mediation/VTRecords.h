// Records of the mediation layer's settings: per-platform identifiers as the designers or
// the product server give them, and the banner and timer values of the server's reply.
// Keys and identifiers are opaque text, never looked into (and never logged).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/Enums.h"
#include "engine/Enum.h"
#include "mediation/AdPacingSettings.h"

namespace TolvarInteractive::Vantrel {

// The mediation SDK's predefined banner sizes, by the SDK's own numbers.
enum class BannerSizes : int32_t { LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4 };
inline constexpr std::array<engine::EnumName<BannerSizes>, 4> kBannerSizesNames{
    {{BannerSizes::LARGE, "LARGE"},
     {BannerSizes::RECTANGLE, "RECTANGLE"},
     {BannerSizes::BANNER, "BANNER"},
     {BannerSizes::SMART, "SMART"}}};
constexpr std::span<const engine::EnumName<BannerSizes>> EnumNames(BannerSizes) { return kBannerSizesNames; }

struct AdMobIDs {
  std::string AppID;

  AdMobIDs() = default;
  explicit AdMobIDs(std::string appID) : AppID(std::move(appID)) {}

  template <class V>
  void VisitFields(V& v) {
    v("AppID", AppID);
  }
};

struct GameAnalyticsIDs {
  std::string GameKey;
  std::string SecretKey;

  GameAnalyticsIDs() = default;
  GameAnalyticsIDs(std::string gameKey, std::string secretKey)
      : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}

  template <class V>
  void VisitFields(V& v) {
    v("GameKey", GameKey);
    v("SecretKey", SecretKey);
  }
};

// One platform's identifiers, as the server sent them (untrimmed).
struct AdIds {
  std::string ISKey;
  std::string AdmobAppId;
  std::string FBAppId;
  std::string GAGameKey;
  std::string GASecretKey;
  std::string FPGameId;
  std::string FPAPIKey;

  AdIds() = default;
  AdIds(std::string isKey, std::string admobAppId, std::string fbAppId, std::string gaGameKey,
        std::string gaSecretKey, std::string fpGameId, std::string fpApiKey)
      : ISKey(std::move(isKey)),
        AdmobAppId(std::move(admobAppId)),
        FBAppId(std::move(fbAppId)),
        GAGameKey(std::move(gaGameKey)),
        GASecretKey(std::move(gaSecretKey)),
        FPGameId(std::move(fpGameId)),
        FPAPIKey(std::move(fpApiKey)) {}

  template <class V>
  void VisitFields(V& v) {
    v("ISKey", ISKey);
    v("AdmobAppId", AdmobAppId);
    v("FBAppId", FBAppId);
    v("GAGameKey", GAGameKey);
    v("GASecretKey", GASecretKey);
    v("FPGameId", FPGameId);
    v("FPAPIKey", FPAPIKey);
  }
};

// One platform's banner and timer values of the server's reply.
struct BannerData {
  std::string Platform;
  int32_t BannerSize = 0;      // a BannerSizes value (or not: then the smart size)
  int32_t BannerPosition = 0;  // 1 top, 2 bottom
  float AdTimer = 0;           // seconds
  // The pacing rules the server holds for the platform; absent: the asset's stay.
  std::optional<AdPacingSettings> Pacing;

  template <class V>
  void VisitFields(V& v) {
    v("Platform", Platform);
    v("BannerSize", BannerSize);
    v("BannerPosition", BannerPosition);
    v("AdTimer", AdTimer);
    v("Pacing", Pacing);
  }
};

// One identifier of the server's reply: which platform, which identifier, its text.
struct AdIdData {
  std::string Platform;
  std::string Network;
  std::string AdKey;

  template <class V>
  void VisitFields(V& v) {
    v("Platform", Platform);
    v("Network", Network);
    v("AdKey", AdKey);
  }
};

}  // namespace TolvarInteractive::Vantrel
