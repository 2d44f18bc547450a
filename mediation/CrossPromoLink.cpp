/*
 * Forwards cross-promotion calls to a component on the live controller's object and keeps no
 * pointer to it: apart from Start, each operation looks it up afresh. Start uses the host it is
 * given and does not consult the controller instance, so the other operations find what it added
 * only when that host is the live controller's object.
 */
#include "mediation/CrossPromoLink.h"

#include "crosspromo/TolvarAds.h"
#include "engine/GameObject.h"
#include "mediation/Vantrel.h"

namespace TolvarInteractive::Vantrel {

namespace {
// The component on the live controller's object, or none.
TolvarAds::TolvarAds* Component() {
  Vantrel* controller = Vantrel::Instance().get();
  return controller ? controller->gameObject().GetComponent<TolvarAds::TolvarAds>() : nullptr;
}
}  // namespace

// A repeated call returns true without initialising again. True says that the component exists;
// whether it has finished initialising is for IsInitialized() to tell.
bool CrossPromoLink::Start(engine::GameObject& host) {
  if (host.GetComponent<TolvarAds::TolvarAds>()) return true;
  auto* ads = host.AddComponent<TolvarAds::TolvarAds>();
  if (!ads) return false;
  ads->Initialize();
  return true;
}

bool CrossPromoLink::IsStarted() { return Component() != nullptr; }

bool CrossPromoLink::IsInitialized() {
  auto* ads = Component();
  return ads && ads->isInitialized;
}

bool CrossPromoLink::IsReady(Shared::AdTypes type) {
  auto* ads = Component();
  if (!ads) return false;
  switch (type) {
    case Shared::AdTypes::ICON: return ads->isIconAdReady;
    case Shared::AdTypes::BANNER: return ads->isBannerAdReady;
    case Shared::AdTypes::INTERSTITIAL: return ads->isInterstitialAdReady;
    case Shared::AdTypes::INTERSTITIALVIDEO: return ads->isInterstitialVideoAdReady;
    case Shared::AdTypes::VIDEO: return ads->isVideoAdReady;
    case Shared::AdTypes::NATIVE: return ads->isNativeAdReady;
    case Shared::AdTypes::NATIVEVIDEO: return ads->isNativeVideoAdReady;
    case Shared::AdTypes::REWARDED: return false;
  }
  // Reached only by a value outside the enumeration, which counts as not ready.
  return false;
}

// Neither tests readiness nor reports a result, so a caller that needs to know must ask IsReady()
// first.
void CrossPromoLink::Show(Shared::AdTypes type) {
  auto* ads = Component();
  if (!ads) return;
  switch (type) {
    case Shared::AdTypes::ICON: return ads->ShowIconAd();
    case Shared::AdTypes::BANNER: return ads->ShowBannerAd();
    case Shared::AdTypes::INTERSTITIAL: ads->ShowInterstitialAd(); return;
    case Shared::AdTypes::INTERSTITIALVIDEO: ads->ShowInterstitialVideoAd(); return;
    case Shared::AdTypes::VIDEO: return ads->ShowVideoAd();
    case Shared::AdTypes::NATIVE: ads->ShowNativeAd(); return;
    case Shared::AdTypes::NATIVEVIDEO: ads->ShowNativeVideoAd(); return;
    case Shared::AdTypes::REWARDED: return;
  }
}

// Only VIDEO and NATIVE take a position; other kinds are ignored, not shown at a default place.
void CrossPromoLink::ShowAt(Shared::AdTypes type, float x, float y) {
  auto* ads = Component();
  if (!ads) return;
  if (type == Shared::AdTypes::VIDEO) return ads->ShowVideoWithPosition(x, y);
  if (type == Shared::AdTypes::NATIVE) ads->ShowNativeAdWithPosition(x, y);
}

// The kind is passed on unfiltered, REWARDED included, unlike in Show().
void CrossPromoLink::Destroy(Shared::AdTypes type) {
  if (auto* ads = Component()) ads->DestroyAd(type);
}

}  // namespace TolvarInteractive::Vantrel
