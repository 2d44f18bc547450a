/*
 * Runs advertising from one component that outlives scene changes. Initialize() hands over to the
 * consent step, which calls StartMediation(); the settings exchange then calls
 * InitializeMediation(), which sets up the agent, and a delayed call requests the first
 * advertisements and starts analytics. From there the agent's events keep the loaded flags
 * current, and the show methods act on those flags. Mediated and cross-promotion interstitials
 * share one gate, canShowAd, which a real-time timer opens.
 */
#include "mediation/Vantrel.h"

#include "ads/Mediation.h"
#include "ads/TestNetwork.h"
#include "core/FirstInstance.h"
#include "core/FoundationEvents.h"
#include "core/SharedUtils.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/Time.h"
#include "mediation/AdPacing.h"
#include "mediation/CrossPromoLink.h"
#include "mediation/VTSettings.h"
#include "mediation/VT_GameAnalytics.h"
#include "mediation/VT_PrivacyConsent.h"

namespace TolvarInteractive::Vantrel {

using Shared::AdTypes;
using Shared::Platforms;
using Shared::SharedUtils;

namespace {

struct VantrelEvents {
  OnMediationInitialize mediationInitialized;
  OnBannerAdLoad bannerAdLoaded;
  OnRewardedVideoComplete rewardedVideoCompleted;
};

VantrelEvents& Events() { return engine::World::Get().State<VantrelEvents>(); }

// Must stay equal to VT_PrivacyConsent::ConsentKey: the consent step writes this preference and
// SetGDPRConsent() reads it.
constexpr const char* kConsentKey = "ConsentGiven";

ads::BannerSize AgentSize(BannerSizes size) {
  switch (size) {
    case BannerSizes::LARGE: return ads::BannerSize::LARGE;
    case BannerSizes::RECTANGLE: return ads::BannerSize::RECTANGLE;
    case BannerSizes::BANNER: return ads::BannerSize::BANNER;
    // SMART leaves the switch for the final return, so a value outside the enumeration is treated
    // as SMART too.
    case BannerSizes::SMART: break;
  }
  return ads::BannerSize::SMART;
}

}  // namespace

engine::Ref<Vantrel>& Vantrel::Instance() { return Shared::FirstInstanceOf<Vantrel>(); }
OnMediationInitialize& Vantrel::OnMediationInitialized() { return Events().mediationInitialized; }
OnBannerAdLoad& Vantrel::OnBannerAdLoaded() { return Events().bannerAdLoaded; }
OnRewardedVideoComplete& Vantrel::OnRewardedVideoCompleted() { return Events().rewardedVideoCompleted; }

// ---- set-up and life cycle --------------------------------------------------------------

void Vantrel::Awake() {
  // A second controller stops here, before it starts a timer or listens for scene changes.
  if (!Shared::ClaimFirstInstance(Instance(), *this)) return;
  ads::TestNetwork::LoadBehaviour(kTestNetworkResource);
  // A starting value from the settings; the exchange begun in StartMediation() replaces it later.
  adTimer = VTSettings::Instance().TimerValue;
  if (VTSettings::IsAdTimerEnabled()) {
    // With the timer enabled, interstitials are held back from the start, not just after the first
    // one has closed.
    canShowAd = false;
    timer_ = StartCoroutine(RunAdTimer(adTimer));
  } else {
    canShowAd = true;
  }
  engine::DontDestroyOnLoad(&gameObject());
  engine::World::Get().activeSceneChanged.Add(this, &Vantrel::SceneChanged);
}

// The grace period counts the real time the game runs.
void Vantrel::Update() { AdPacing::AddPlayTime(engine::Time::unscaledDeltaTime()); }

void Vantrel::SceneChanged(engine::SceneInfo from, engine::SceneInfo to) { AdPacing::SceneChanged(from.name, to.name); }

void Vantrel::OnDestroy() {
  // The world may already be gone at shutdown, so it is looked up with Current() and tested.
  if (engine::World* w = engine::World::Current()) w->activeSceneChanged.Remove(this, &Vantrel::SceneChanged);
  UnregisterAgentEvents();
  Shared::ReleaseFirstInstance(Instance(), *this);
}

void Vantrel::Initialize() {
  // The component's presence marks the consent flow as started, so repeated calls do not send a
  // second region request.
  if (gameObject().GetComponent<VT_PrivacyConsent>()) return;
  auto* privacy = gameObject().AddComponent<VT_PrivacyConsent>();
  _Privacy = privacy;
  privacy->InitializePrivacy();
}

void Vantrel::StartMediation() {
  SharedUtils::ShowMessage_VT("Initializing Mediation!");
  // The hooks run later, when the controller may have been destroyed. They hold a Ref and test it,
  // and then do nothing instead of using a dead object.
  engine::Ref<Vantrel> self = this;
  MediationExchangeHooks hooks;
  hooks.onFetched = [self] {
    // Takes effect at the next ResetAdTimer(). A wait already running keeps the seconds it was
    // started with: if it began with 30 and 45 is fetched, it still ends after 30.
    if (Vantrel* vt = self.get()) vt->adTimer = VTSettings::GetAdTimer();
  };
  hooks.initializeMediation = [self] {
    if (Vantrel* vt = self.get()) vt->InitializeMediation();
  };
  StartCoroutine(VTSettings::Instance().FetchMediationData(std::move(hooks)));
}

// Picks the key for the platform and sets up the agent. It can run more than once, since the
// consent step starts a new exchange for as long as IsInitialized is false; the helpers called
// here therefore guard against repeated starts.
void Vantrel::InitializeMediation() {
  switch (VTSettings::GetPlatform()) {
    case Platforms::Google:
    case Platforms::Amazon:
    case Platforms::UDP: MED_KEY = VTSettings::GetMediationKey_Google(); break;
    case Platforms::Apple: MED_KEY = VTSettings::GetMediationKey_Apple(); break;
  }
  if (MED_KEY.empty()) {
    // Leaves the way open for another attempt the next time the consent dialogue is hidden.
    // Cross-promotion and the delayed call below still go ahead without a key.
    IsInitialized = false;
    SharedUtils::ShowError_VT("Mediation key is empty. Aborting initialization !");
  } else {
    // Set before the event is raised, so listeners already find the controller initialised.
    IsInitialized = true;
    OnMediationInitialized().Invoke();
    // Read again from the preference, because the user may have answered while the exchange was
    // running. Consent and metadata are handed over before Init(), so the agent has them when it
    // starts.
    SetGDPRConsent();
    ads::Mediation::SetConsent(ConsentGiven);
    // The flag is the inverse of consent: ConsentGiven true sends "false", and no consent sends
    // "true".
    ads::Mediation::SetMetaData("do_not_sell", ConsentGiven ? "false" : "true");
    ads::Mediation::SetMetaData("is_child_directed", "false");
    ads::Mediation::SetMetaData("AdColony_COPPA", "false");
    ads::Mediation::SetMetaData("AppLovin_AgeRestrictedUser", "false");
    if (VTSettings::GetValidation()) ads::Mediation::ValidateIntegration();
    ads::Mediation::Init(MED_KEY);
    RegisterAgentEvents();
  }
  StartCrosspromo();
  // The first banner and interstitial requests follow three seconds later instead of in the same
  // step as Init().
  Invoke("LoadConsentView", [this] { LoadConsentView(); }, 3.0f);
}

// Only a stored 1 counts as consent; 2 (undecided), 0 and a missing key all give false.
void Vantrel::SetGDPRConsent() { ConsentGiven = engine::Preferences::GetInt(kConsentKey, 0) == 1; }

// Shows no dialogue despite its name: it requests the first advertisements and starts analytics.
void Vantrel::LoadConsentView() {
  RequestBanner();
  RequestInterstitial();
  StartAnalytics();
}

void Vantrel::StartAnalytics() {
  // LoadConsentView() may run once for each exchange, so an existing component is left alone.
  if (gameObject().GetComponent<VT_GameAnalytics>()) return;
  SharedUtils::ShowMessage_VT("Initializing Analytics !");
  auto* analytics = gameObject().AddComponent<VT_GameAnalytics>();
  _GameAnalytics = analytics;
  analytics->InitializeAnalytics();
}

void Vantrel::StartCrosspromo() {
  if (CrossPromoLink::IsStarted()) return;
  SharedUtils::ShowMessage_VT("Initializing Crosspromo!");
  CrossPromoLink::Start(gameObject());
}

void Vantrel::OnApplicationPause(bool paused) {
  // Pauses before initialisation are dropped, as there is no running agent to tell.
  if (IsInitialized) ads::Mediation::OnApplicationPause(paused);
}

// Registered once, however often the exchange ends: a repeated exchange must not double
// every event.
void Vantrel::RegisterAgentEvents() {
  if (eventsRegistered_) return;
  ads::MediationEvents& e = ads::Mediation::events();
  e.bannerLoaded.Add(this, &Vantrel::BannerLoaded);
  e.bannerLoadFailed.Add(this, &Vantrel::BannerLoadFailed);
  e.interstitialReady.Add(this, &Vantrel::InterstitialReady);
  e.interstitialClosed.Add(this, &Vantrel::InterstitialClosed);
  e.rewardedVideoAvailabilityChanged.Add(this, &Vantrel::RewardedVideoAvailabilityChanged);
  e.rewardedVideoRewarded.Add(this, &Vantrel::RewardedVideoRewarded);
  e.rewardedVideoClosed.Add(this, &Vantrel::RewardedVideoClosed);
  eventsRegistered_ = true;
}

void Vantrel::UnregisterAgentEvents() {
  // A duplicate controller never registered, so it leaves here. The handlers are left alone as
  // well when no world is current. The removals must mirror RegisterAgentEvents() entry for entry,
  // or an event could reach a destroyed controller.
  if (!eventsRegistered_ || !engine::World::Current()) return;
  ads::MediationEvents& e = ads::Mediation::events();
  e.bannerLoaded.Remove(this, &Vantrel::BannerLoaded);
  e.bannerLoadFailed.Remove(this, &Vantrel::BannerLoadFailed);
  e.interstitialReady.Remove(this, &Vantrel::InterstitialReady);
  e.interstitialClosed.Remove(this, &Vantrel::InterstitialClosed);
  e.rewardedVideoAvailabilityChanged.Remove(this, &Vantrel::RewardedVideoAvailabilityChanged);
  e.rewardedVideoRewarded.Remove(this, &Vantrel::RewardedVideoRewarded);
  e.rewardedVideoClosed.Remove(this, &Vantrel::RewardedVideoClosed);
  eventsRegistered_ = false;
}

// ---- the agent's events -----------------------------------------------------------------

void Vantrel::BannerLoaded() {
  SharedUtils::ShowMessage_VT("Banner Loaded.");
  isBannerLoaded = true;
  ads::Mediation::HideBanner();  // loaded and waiting, out of sight, until ShowBanner()
  // Raised after the flag is set and the banner hidden, so a listener may call ShowBanner()
  // straight away and have it stay visible.
  OnBannerAdLoaded().Invoke();
}

// Only logs, with no retry here. isBannerLoaded stays false, so the next IsBannerAvailable() or
// ShowBanner() requests again.
void Vantrel::BannerLoadFailed(const ads::AdError& error) {
  SharedUtils::ShowMessage_VT("Banner Failed to load: " + error.message);
}

void Vantrel::InterstitialReady() {
  SharedUtils::ShowMessage_VT("Interstitial Loaded.");
  isInterstitialLoaded = true;
}

void Vantrel::InterstitialClosed() {
  // The wait is counted from closing, not from showing, so time spent watching does not shorten
  // the gap to the next interstitial.
  ResetAdTimer();
  RequestInterstitial();
}

void Vantrel::RewardedVideoAvailabilityChanged(bool available) {
  // Only records the last report; IsRewardedVideoAvailable() asks the agent itself.
  isRewardedVideoAvailable = available;
  SharedUtils::ShowMessage_VT("RewardedVideo Loaded.");
}

void Vantrel::RewardedVideoRewarded(const std::string&) {
  SharedUtils::ShowMessage_VT("RewardedVideo completed.");
  // Pacing is told before the listeners run, so a listener that asks for another video is judged
  // with this reward already counted.
  AdPacing::RewardPaid();
  OnRewardedVideoCompleted().Invoke();
}

void Vantrel::RewardedVideoClosed() {
  // Without this setting, a rewarded video leaves the interstitial timer as it was.
  if (VTSettings::GetPacing().SpaceRewardedVideos) ResetAdTimer();
}

// ---- mediated advertisements ------------------------------------------------------------

void Vantrel::RequestBanner() {
  // Cleared before the load begins, so that a load finishing inside the call is not marked as
  // missing afterwards.
  isBannerLoaded = false;
  SharedUtils::ShowMessage_VT("Requesting Banner.");
  ads::Mediation::LoadBanner(AgentSize(VTSettings::GetBannerSize()), VTSettings::GetBannerPosition());
}

// Asking has a side effect: when no banner is loaded, it requests one and returns false.
bool Vantrel::IsBannerAvailable() {
  if (isBannerLoaded) return true;
  RequestBanner();
  return false;
}

// Called before a banner is loaded, this shows nothing, then or later: BannerLoaded() hides the
// banner when it arrives, so the caller has to ask again.
void Vantrel::ShowBanner() {
  if (IsBannerAvailable()) {
    SharedUtils::ShowMessage_VT("Showing Banner.");
    ads::Mediation::DisplayBanner();
  } else {
    RequestBanner();
  }
}

// The banner is destroyed, not just put out of sight, and a replacement is requested for the next
// ShowBanner().
void Vantrel::HideBanner() {
  SharedUtils::ShowMessage_VT("Destroying Banner.");
  ads::Mediation::DestroyBanner();
  RequestBanner();
}

void Vantrel::RequestInterstitial() {
  isInterstitialLoaded = false;
  SharedUtils::ShowMessage_VT("Requesting Interstitial.");
  ads::Mediation::LoadInterstitial();
}

// Like IsBannerAvailable(), a negative answer also starts a load.
bool Vantrel::IsInterstitialAvailable() {
  if (isInterstitialLoaded) return true;
  RequestInterstitial();
  return false;
}

// The timer is tested first, so a call during the wait neither shows nor requests anything.
// Returns true once the agent has been told to show. The timer is not restarted here but in
// InterstitialClosed().
bool Vantrel::ShowInterstitial() {
  if (!canShowAd) {
    SharedUtils::ShowMessage_VT("Cannot show interstitial before 30 seconds !");
    return false;
  }
  if (isInterstitialLoaded) {
    SharedUtils::ShowMessage_VT("Showing Interstitial.");
    ads::Mediation::ShowInterstitial();
    return true;
  }
  RequestInterstitial();
  return false;
}

bool Vantrel::IsRewardedVideoAvailable() { return ads::Mediation::IsRewardedVideoAvailable(); }

// Passes two gates, availability and then AdPacing's limit. canShowAd is not consulted, so the
// interstitial timer does not hold rewarded videos back.
void Vantrel::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) return;
  if (!AdPacing::MayReward()) {
    // The cast drops the fraction: 12.9 seconds left is reported as 12.
    SharedUtils::ShowMessage_VT("Rewarded videos paused: the next in " +
                                std::to_string(static_cast<int>(AdPacing::NextRewardIn())) + " seconds.");
    return;
  }
  SharedUtils::ShowMessage_VT("Showing RewardedVideo.");
  ads::Mediation::ShowRewardedVideo();
  // Empty until StartAnalytics() has run; a video shown earlier is simply not reported.
  if (VT_GameAnalytics* a = _GameAnalytics.get())
    a->PlacementAdShown("rewardedvideo", "mediation", engine::World::Get().activeScene().name());
}

// ---- the advertisement timer ------------------------------------------------------------

bool Vantrel::CanShowAd() {
  // Answers false when there is no controller, so callers need no check of their own.
  Vantrel* vt = Instance().get();
  return vt && vt->canShowAd;
}

engine::Routine Vantrel::RunAdTimer(float seconds) {
  // Real time matters because the consent dialogue slows game time to a thousandth: a 30-second
  // wait in game time would then last 30000 seconds.
  co_await engine::WaitForSecondsRealtime(seconds);
  canShowAd = true;
}

// Closes the gate and starts a fresh wait of adTimer seconds. If the last reset was 20 seconds
// into a 30-second wait, the full 30 are counted again.
void Vantrel::ResetAdTimer() {
  canShowAd = false;
  // One timer at a time: an older wait must not open the new one early.
  if (timer_) StopCoroutine(timer_);
  // Drops the stopped routine's handle, so none is left behind when the timer is disabled.
  timer_ = {};
  if (VTSettings::IsAdTimerEnabled())
    timer_ = StartCoroutine(RunAdTimer(adTimer));
  else
    canShowAd = true;
}

// ---- consent dialogue -------------------------------------------------------------------

void Vantrel::ShowConsentDialogue() {
  // Does nothing before Initialize() has created the consent component; the same holds for hiding.
  if (VT_PrivacyConsent* p = _Privacy.get()) p->ShowConsent();
}

void Vantrel::HideConsentDialogue() {
  if (VT_PrivacyConsent* p = _Privacy.get()) p->HideConsent();
}

// ---- cross-promotion --------------------------------------------------------------------

bool Vantrel::IsCrossPromoInitialized() { return CrossPromoLink::IsStarted() && CrossPromoLink::IsInitialized(); }

void Vantrel::ShowCrosspromoIcon() { CrossPromoLink::Show(AdTypes::ICON); }
// Hiding passes on a Destroy for that type, as the other cross-promotion hide methods do.
void Vantrel::HideCrosspromoIcon() { CrossPromoLink::Destroy(AdTypes::ICON); }
void Vantrel::ShowCrosspromoBanner() { CrossPromoLink::Show(AdTypes::BANNER); }
void Vantrel::HideCrosspromoBanner() { CrossPromoLink::Destroy(AdTypes::BANNER); }

// Uses the same canShowAd gate as ShowInterstitial(), then asks for readiness. False means nothing
// was shown, so the caller can try something else.
bool Vantrel::ShowCrosspromoInterstitial() {
  if (!canShowAd) {
    SharedUtils::ShowMessage_VT("Cannot show crosspromo interstitial before 30 seconds !");
    return false;
  }
  if (!CrossPromoLink::IsReady(AdTypes::INTERSTITIAL)) return false;
  CrossPromoLink::Show(AdTypes::INTERSTITIAL);
  return true;
}

bool Vantrel::ShowCrosspromoInterstitialVideo() {
  if (!canShowAd) {
    SharedUtils::ShowMessage_VT("Cannot show crosspromo interstitial before 30 seconds !");
    return false;
  }
  // Readiness is tracked by type: a ready INTERSTITIAL does not count for this one.
  if (!CrossPromoLink::IsReady(AdTypes::INTERSTITIALVIDEO)) return false;
  CrossPromoLink::Show(AdTypes::INTERSTITIALVIDEO);
  return true;
}

void Vantrel::ShowCrosspromoVideo() { CrossPromoLink::Show(AdTypes::VIDEO); }
void Vantrel::ShowCrosspromoVideoWithPosition(float PosX, float PosY) {
  CrossPromoLink::ShowAt(AdTypes::VIDEO, PosX, PosY);
}
void Vantrel::HideCrosspromoVideo() { CrossPromoLink::Destroy(AdTypes::VIDEO); }

// Native advertisements do not pass through the canShowAd gate; readiness alone decides.
bool Vantrel::ShowCrosspromoNativeAd() {
  if (!CrossPromoLink::IsReady(AdTypes::NATIVE)) return false;
  CrossPromoLink::Show(AdTypes::NATIVE);
  return true;
}

bool Vantrel::ShowCrosspromoNativeAdWithPosition(float PosX, float PosY) {
  if (!CrossPromoLink::IsReady(AdTypes::NATIVE)) return false;
  CrossPromoLink::ShowAt(AdTypes::NATIVE, PosX, PosY);
  return true;
}

bool Vantrel::ShowCrosspromoNativeVideoAd() {
  if (!CrossPromoLink::IsReady(AdTypes::NATIVEVIDEO)) return false;
  CrossPromoLink::Show(AdTypes::NATIVEVIDEO);
  return true;
}

// The cross-promotion system has no positioned native video: the plain native one is
// shown at the position.
bool Vantrel::ShowCrosspromoNativeVideoAdWithPosition(float PosX, float PosY) {
  if (!CrossPromoLink::IsReady(AdTypes::NATIVEVIDEO)) return false;
  // The type shown is NATIVE, so HideCrosspromoNativeAd() is the call that passes the matching
  // type to Destroy().
  CrossPromoLink::ShowAt(AdTypes::NATIVE, PosX, PosY);
  return true;
}

void Vantrel::HideCrosspromoNativeAd() { CrossPromoLink::Destroy(AdTypes::NATIVE); }
void Vantrel::HideCrosspromoNativeVideoAd() { CrossPromoLink::Destroy(AdTypes::NATIVEVIDEO); }
void Vantrel::DestroyCrossPromo(AdTypes adtype) { CrossPromoLink::Destroy(adtype); }

// ---- analytics --------------------------------------------------------------------------

void Vantrel::SceneLoadEvent(const std::string& LevelName) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->SceneLoadEvent(LevelName);
}

void Vantrel::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->SceneLoadEvent(LevelName, LevelIndex);
}

// The level events carry the index as decimal text, so level 7 is sent as "7".
void Vantrel::LevelStartEvent(int LevelIndex) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->LevelStartEvent(std::to_string(LevelIndex));
}

void Vantrel::LevelWinEvent(int LevelIndex) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->LevelWinEvent(std::to_string(LevelIndex));
}

void Vantrel::LevelFailedEvent(int LevelIndex) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->LevelFailedEvent(std::to_string(LevelIndex));
}

void Vantrel::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->CrossPromoAdDisplayed(adType, ApplicationName);
}

void Vantrel::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
  if (VT_GameAnalytics* a = _GameAnalytics.get()) a->CrossPromoAdClicked(adType, ApplicationName);
}

}  // namespace TolvarInteractive::Vantrel
