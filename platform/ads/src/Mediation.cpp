/*
 * Offers the game the mediation calls and carries them out on the current world's AdsSystem.
 * Requests are recorded first, even those then refused, and their outcomes reach the game through
 * MediationEvents in a later frame. Init has to succeed before banners or interstitials load;
 * rewarded videos load by themselves, after Init and after each one closes while the behaviour
 * makes them available. Each load takes a generation number, and its callback gives up if a newer
 * load or a destroy has raised the number since.
 */
#include "ads/Mediation.h"

#include "AdsSystem.h"
#include "engine/Log.h"

namespace ads {

namespace {

constexpr int kNotInitialised = 508;
constexpr int kNoFill = 509;
constexpr int kNothingToShow = 520;

const char* Flag(bool b) { return b ? "true" : "false"; }

// The answer to banner and interstitial loads asked before Init has succeeded.
AdError Refused() { return {kNotInitialised, "Test network: not initialised, load refused"}; }

}  // namespace

const char* ToName(BannerSize size) {
  switch (size) {
    case BannerSize::BANNER: return "BANNER";
    case BannerSize::LARGE: return "LARGE";
    case BannerSize::RECTANGLE: return "RECTANGLE";
    case BannerSize::SMART: return "SMART";
  }
  // Reached only by a value that matches no enumerator, such as an integer cast to the type.
  return "SMART";
}

// The events belong to the current world's system, so handlers added in one world are not carried
// into the next.
MediationEvents& Mediation::events() { return AdsSystem::Get().events; }

void Mediation::SetConsent(bool consent) {
  AdsSystem& a = AdsSystem::Get();
  a.Record("SetConsent", {Flag(consent)});
  a.consent = consent;
}

void Mediation::SetMetaData(const std::string& key, const std::string& value) {
  AdsSystem& a = AdsSystem::Get();
  a.Record("SetMetaData", {key, value});
  a.metadata[key] = value;
}

void Mediation::ValidateIntegration() {
  AdsSystem::Get().Record("ValidateIntegration");
  engine::Log::Info("Test network: integration is valid (a local test network, no adapters)");
}

// An empty key leaves the network uninitialised, and a later call with a proper key still works.
// Once initialised, further calls are recorded but start no second load.
void Mediation::Init(const std::string& appKey) {
  AdsSystem& a = AdsSystem::Get();
  a.Record("Init", {appKey});
  if (appKey.empty()) {
    engine::Log::Warning("Test network: an empty application key was refused");
    return;
  }
  if (a.initialized) return;
  a.initialized = true;
  if (!a.behaviour.rewardedAvailable) return;
  // If the availability is changed before this load ends, the number no longer matches and the
  // callback is dropped.
  const unsigned generation = ++a.rewardedGeneration;
  a.Later(a.behaviour.loadDelay, [&a, generation] {
    if (generation != a.rewardedGeneration) return;
    a.rewardedAvailable = true;
    a.events.rewardedVideoAvailabilityChanged.Invoke(true);
  });
}

bool Mediation::IsInitialized() { return AdsSystem::Get().initialized; }

void Mediation::LoadBanner(BannerSize size, int position) {
  AdsSystem& a = AdsSystem::Get();
  a.Record("LoadBanner", {ToName(size), std::to_string(position)});
  // A new load replaces the banner there was, loaded or not.
  const unsigned generation = ++a.banner.generation;
  a.banner.visible = false;
  a.overlay.HideBanner();
  if (!a.initialized) {
    a.banner.state = AdsSystem::Load::None;
    // Even a refusal waits for the next frame, so the caller has returned before its handler runs.
    a.Later(0, [&a] { a.events.bannerLoadFailed.Invoke(Refused()); });
    return;
  }
  a.banner.state = AdsSystem::Load::Loading;
  a.banner.size = size;
  a.banner.position = position;
  // The outcome is fixed when the load is asked, not when it ends, so a replaced load still uses
  // up its script entry. With a script of no fill, then fill, two calls in a row drop the first
  // outcome and raise only bannerLoaded.
  const ScriptedFill fill = a.NextFill(true);
  a.Later(a.behaviour.loadDelay, [&a, generation, fill] {
    if (generation != a.banner.generation) return;
    if (!fill.fill) {
      a.banner.state = AdsSystem::Load::None;
      a.events.bannerLoadFailed.Invoke({kNoFill, fill.error});
      return;
    }
    // Shown as soon as it is there, as mediated banners are.
    a.banner.state = AdsSystem::Load::Loaded;
    a.banner.visible = true;
    a.overlay.ShowBanner(a.banner.size, a.banner.position);
    a.events.bannerLoaded.Invoke();
  });
}

void Mediation::DisplayBanner() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("DisplayBanner");
  // Without a loaded banner the call is recorded and otherwise ignored; no event tells the caller.
  if (a.banner.state != AdsSystem::Load::Loaded) return;
  a.banner.visible = true;
  a.overlay.ShowBanner(a.banner.size, a.banner.position);
}

// The load state is kept, so DisplayBanner can bring a loaded banner back without a new load.
void Mediation::HideBanner() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("HideBanner");
  a.banner.visible = false;
  a.overlay.HideBanner();
}

void Mediation::DestroyBanner() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("DestroyBanner");
  ++a.banner.generation;  // a load under way is dropped too
  // Unlike hiding, this forgets the banner: DisplayBanner does nothing until another load has
  // filled.
  a.banner.state = AdsSystem::Load::None;
  a.banner.visible = false;
  a.overlay.HideBanner();
}

void Mediation::LoadInterstitial() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("LoadInterstitial");
  if (!a.initialized) {
    a.Later(0, [&a] { a.events.interstitialLoadFailed.Invoke(Refused()); });
    return;
  }
  // Returns before NextFill, so no script entry is spent and no second ready event is raised. A
  // load still under way is not caught here; the new one replaces it.
  if (a.interstitial.state == AdsSystem::Load::Loaded) return;  // one is waiting already
  const unsigned generation = ++a.interstitial.generation;
  a.interstitial.state = AdsSystem::Load::Loading;
  const ScriptedFill fill = a.NextFill(false);
  a.Later(a.behaviour.loadDelay, [&a, generation, fill] {
    if (generation != a.interstitial.generation) return;
    if (!fill.fill) {
      a.interstitial.state = AdsSystem::Load::None;
      a.events.interstitialLoadFailed.Invoke({kNoFill, fill.error});
      return;
    }
    a.interstitial.state = AdsSystem::Load::Loaded;
    a.events.interstitialReady.Invoke();
  });
}

bool Mediation::IsInterstitialReady() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("IsInterstitialReady");
  return a.interstitial.state == AdsSystem::Load::Loaded;
}

void Mediation::ShowInterstitial() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("ShowInterstitial");
  // An interstitial refused because another advertisement is on screen stays loaded and can be
  // shown later, as its state is cleared only past this check.
  if (a.interstitial.state != AdsSystem::Load::Loaded || a.fullScreen.kind != FullScreen::None) {
    a.Later(0, [&a] { a.events.interstitialShowFailed.Invoke({kNothingToShow, "Test network: no interstitial to show"}); });
    return;
  }
  a.interstitial.state = AdsSystem::Load::None;  // each one is shown once
  a.ShowFullScreen(FullScreen::Interstitial);
}

bool Mediation::IsRewardedVideoAvailable() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("IsRewardedVideoAvailable");
  return a.rewardedAvailable;
}

void Mediation::ShowRewardedVideo() {
  AdsSystem& a = AdsSystem::Get();
  a.Record("ShowRewardedVideo");
  if (!a.rewardedAvailable || a.fullScreen.kind != FullScreen::None) {
    a.Later(0, [&a] { a.events.rewardedVideoShowFailed.Invoke({kNothingToShow, "Test network: no rewarded video to show"}); });
    return;
  }
  a.rewardedAvailable = false;
  // Drops any availability change still pending, which could otherwise announce a video while this
  // one plays. CloseFullScreen takes a new number for the next load.
  ++a.rewardedGeneration;
  a.Later(0, [&a] { a.events.rewardedVideoAvailabilityChanged.Invoke(false); });
  a.ShowFullScreen(FullScreen::RewardedVideo);
}

void Mediation::OnApplicationPause(bool paused) {
  AdsSystem& a = AdsSystem::Get();
  a.Record("OnApplicationPause", {Flag(paused)});
  a.paused = paused;
}

}  // namespace ads
