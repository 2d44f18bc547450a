// The mediation controller: the single, long-lived component that drives the ad mediation
// agent. It starts the consent flow, fetches the project's identifiers, initialises the
// agent with the platform's key, keeps one banner and one interstitial loaded, shows
// banners, interstitials and rewarded videos on request, and holds interstitials back
// with the advertisement timer (real time). It owns the consent and analytics components
// on its object and forwards cross-promotion requests and analytics events to them.
//
// It is created with the splash scene and survives every scene change; a second one
// destroys its object at once. The game reaches it through AdsManager.
#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace ads {
struct AdError;
}

namespace TolvarInteractive::Vantrel {

class VT_PrivacyConsent;
class VT_GameAnalytics;

// Notifications without arguments or result.
using OnMediationInitialize = engine::Event<>;
using OnBannerAdLoad = engine::Event<>;
using OnRewardedVideoComplete = engine::Event<>;

class Vantrel : public engine::Component {
  ENGINE_COMPONENT(Vantrel)
 public:
  // The test network's behaviour shipped with the game (load delay, fills, ducking), read
  // when the controller is made.
  static constexpr const char* kTestNetworkResource = "TolvarInteractive/Vantrel/TestNetwork";

  // The current world's controller (empty until one wakes) and its events: each world has
  // its own, and a new world starts with none.
  static engine::Ref<Vantrel>& Instance();
  // Raised when a non-empty key was chosen, just before the agent is set up.
  static OnMediationInitialize& OnMediationInitialized();
  // Raised when a banner has finished loading.
  static OnBannerAdLoad& OnBannerAdLoaded();
  // Raised when a rewarded video earned its reward.
  static OnRewardedVideoComplete& OnRewardedVideoCompleted();

  bool IsInitialized = false;
  bool ConsentGiven = false;
  bool isBannerLoaded = false;
  bool isInterstitialLoaded = false;
  bool isRewardedVideoAvailable = false;
  std::string MED_KEY;
  float adTimer = 0;
  bool canShowAd = false;
  engine::Ref<VT_PrivacyConsent> _Privacy;
  engine::Ref<VT_GameAnalytics> _GameAnalytics;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Set-up and life cycle.
  void Initialize();
  // Called by the consent flow once its dialogue has gone (or was not needed).
  void StartMediation();
  // Run by the identifiers exchange when it ends.
  void InitializeMediation();
  void SetGDPRConsent();
  void LoadConsentView();
  void StartAnalytics();
  void StartCrosspromo();
  // The application's pause state, for the agent (once initialised).
  void OnApplicationPause(bool paused);

  // Mediated advertisements.
  void RequestBanner();
  bool IsBannerAvailable();
  void ShowBanner();
  void HideBanner();
  void RequestInterstitial();
  bool IsInterstitialAvailable();
  bool ShowInterstitial();
  bool IsRewardedVideoAvailable();
  void ShowRewardedVideo();

  // The advertisement timer shared by mediated and cross-promotion interstitials.
  static bool CanShowAd();
  void ResetAdTimer();

  void ShowConsentDialogue();
  void HideConsentDialogue();

  // Cross-promotion (forwarded to the cross-promotion component; see CrossPromoLink.h).
  bool IsCrossPromoInitialized();
  void ShowCrosspromoIcon();
  void HideCrosspromoIcon();
  void ShowCrosspromoBanner();
  void HideCrosspromoBanner();
  bool ShowCrosspromoInterstitial();
  bool ShowCrosspromoInterstitialVideo();
  void ShowCrosspromoVideo();
  void ShowCrosspromoVideoWithPosition(float PosX, float PosY);
  void HideCrosspromoVideo();
  bool ShowCrosspromoNativeAd();
  bool ShowCrosspromoNativeAdWithPosition(float PosX, float PosY);
  bool ShowCrosspromoNativeVideoAd();
  bool ShowCrosspromoNativeVideoAdWithPosition(float PosX, float PosY);
  void HideCrosspromoNativeAd();
  void HideCrosspromoNativeVideoAd();
  void DestroyCrossPromo(Shared::AdTypes adtype);

  // Analytics (forwarded once the analytics component exists; dropped before).
  void SceneLoadEvent(const std::string& LevelName);
  void SceneLoadEvent(const std::string& LevelName, int LevelIndex);
  void LevelStartEvent(int LevelIndex);
  void LevelWinEvent(int LevelIndex);
  void LevelFailedEvent(int LevelIndex);
  void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
  void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);

  template <class V>
  void VisitFields(V&) {}

 private:
  engine::Routine RunAdTimer(float seconds);
  void RegisterAgentEvents();
  void UnregisterAgentEvents();

  // The agent's events.
  void BannerLoaded();
  void BannerLoadFailed(const ads::AdError& error);
  void InterstitialReady();
  void InterstitialClosed();
  void RewardedVideoAvailabilityChanged(bool available);
  void RewardedVideoRewarded(const std::string& placement);
  void RewardedVideoClosed();
  void SceneChanged(engine::SceneInfo from, engine::SceneInfo to);

  engine::RoutineHandle timer_;
  bool eventsRegistered_ = false;
};

}  // namespace TolvarInteractive::Vantrel
