/*
 * Shows a full-screen still with its close control locked, and unlocks it through a routine that
 * ticks once per real second. The icon and still are read from the owner, so they must be in place
 * there before CreateAd. Closing goes back through the owner when it still exists.
 */
#include "crosspromo/TolvarAdsInterstitial.h"

#include "crosspromo/TolvarAds.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "mediation/Vantrel.h"

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

void TolvarAdsInterstitial::CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                                     TolvarAds* tolvarAds) {
  appURL = url;
  appName = name;
  _tolvarAds = tolvarAds;
  SetPicture(Components.Icon, tolvarAds ? tolvarAds->interstitialIcon : nullptr);
  SetPicture(Components.AdBG, tolvarAds ? tolvarAds->interstitialAdImage : nullptr);
  SetPicture(Components.AdImage, tolvarAds ? tolvarAds->interstitialAdImage : nullptr);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  // Locked on every show; StartTimer is what unlocks it.
  if (Components.CloseBtn) Components.CloseBtn->interactable = false;
  if (Components.CloseFill) Components.CloseFill->fillAmount = 0;
  adStarted = true;
  Timer = 0;
  SetAppRating();
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  SetTapAction(Components.CloseBtn, [this] { CloseInterstitial(); });
  StartCoroutine(StartTimer());
  ReportDisplay(AdTypes::INTERSTITIAL, appName);
}

engine::Routine TolvarAdsInterstitial::StartTimer() {
  while (adStarted) {
    co_await engine::WaitForSecondsRealtime(1);
    Timer += 1;
    // With a delay of 5, the second tick gives 2 / 5 = 0.4 of the ring.
    if (Components.CloseFill) Components.CloseFill->fillAmount = Timer / kCloseDelay;
    if (Timer >= kCloseDelay) {
      if (Components.CloseFill) Components.CloseFill->fillAmount = 1;
      if (Components.CloseBtn) Components.CloseBtn->interactable = true;
      adStarted = false;
    }
  }
}

void TolvarAdsInterstitial::SetAppRating() {
  ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void TolvarAdsInterstitial::OpenURL() { OpenStoreLink(appURL, AdTypes::INTERSTITIAL, appName); }

void TolvarAdsInterstitial::CloseInterstitial() {
  if (auto* vantrel = Vantrel::Vantrel::Instance().get()) vantrel->ResetAdTimer();
  // The owner removes the kind's views together with its pictures; without an owner, the view can
  // only destroy its own object.
  if (auto* owner = _tolvarAds.get()) {
    owner->DestroyAd(AdTypes::INTERSTITIAL);
  } else {
    engine::Destroy(&gameObject());
  }
}

}  // namespace TolvarInteractive::TolvarAds
