// The ad mediation agent: one per process, reached through static operations, with its
// events as notifications. This build's agent is a local test network (TestNetwork.h):
// its advertisements are ours, drawn over the game and marked "Test advertisement".
//
//   ads::Mediation::SetConsent(true);
//   ads::Mediation::Init(key);                       // any non-empty text; never read
//   ads::Mediation::events().bannerLoaded.Add(this, &Me::OnBannerLoaded);
//   ads::Mediation::LoadBanner(ads::BannerSize::SMART, ads::kBannerBottom);
//
// Events arrive on the frame thread at the start of a later frame, never inside the call
// that caused them. Loads made before Init are refused with a load-failed event.
// A banner shows itself as soon as it has loaded (as mediated networks do); HideBanner
// keeps it loaded and out of sight until DisplayBanner.
#pragma once

#include <string>

#include "engine/Event.h"

namespace ads {

// The networks' predefined banner sizes (density-independent points): 320x50, 320x90,
// 300x250, and the full screen width at 50.
enum class BannerSize { BANNER, LARGE, RECTANGLE, SMART };
const char* ToName(BannerSize size);

// Screen edges, numbered as the agent numbers them; any other number is the bottom edge.
constexpr int kBannerTop = 1;
constexpr int kBannerBottom = 2;

struct AdError {
  int code = 0;
  std::string message;
};

struct MediationEvents {
  engine::Event<> bannerLoaded;
  engine::Event<const AdError&> bannerLoadFailed;
  engine::Event<> interstitialReady;
  engine::Event<const AdError&> interstitialLoadFailed;
  engine::Event<const AdError&> interstitialShowFailed;
  engine::Event<> interstitialClosed;
  engine::Event<bool> rewardedVideoAvailabilityChanged;
  // The placement's name, as networks report it.
  engine::Event<const std::string&> rewardedVideoRewarded;
  engine::Event<const AdError&> rewardedVideoShowFailed;
  engine::Event<> rewardedVideoClosed;
};

class Mediation {
 public:
  static void SetConsent(bool consent);
  static void SetMetaData(const std::string& key, const std::string& value);
  static void ValidateIntegration();
  // Refused (logged, the agent stays uninitialised) for an empty key.
  static void Init(const std::string& appKey);
  static bool IsInitialized();

  static void LoadBanner(BannerSize size, int position);
  static void DisplayBanner();
  static void HideBanner();
  static void DestroyBanner();

  static void LoadInterstitial();
  static bool IsInterstitialReady();
  static void ShowInterstitial();

  static bool IsRewardedVideoAvailable();
  static void ShowRewardedVideo();

  // Recorded; the test network's countdowns run on regardless.
  static void OnApplicationPause(bool paused);

  // The current world's agent's events (its handlers go with the world).
  static MediationEvents& events();
};

}  // namespace ads
