/*
 * Fills the icon view from its owner's current icon, reports the display and starts a timer. When
 * the timer ends it calls the owner's ShowIconAd, which leads back to CreateAd.
 */
#include "crosspromo/TolvarAdsIcon.h"

#include "crosspromo/TolvarAds.h"
#include "crosspromo/ViewPlacement.h"
#include "engine/Registry.h"

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

void TolvarAdsIcon::CreateAd(TolvarAds* tolvarAds, const std::string& name, const std::string& url) {
  _tolvarAds = tolvarAds;
  appURL = url;
  appName = name;
  SetPicture(Components.Icon, tolvarAds ? tolvarAds->icon : nullptr);
  SetText(Components.Name, name);
  SetAppRating();
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  // The view is refilled at each turn; without this stop, a leftover timer would rotate it early.
  if (timer_) StopCoroutine(timer_);
  timer_ = StartCoroutine(IconTimer());
  if (auto* panel = ViewPlacement::PanelOf(gameObject(), nullptr))
    if (!ViewPlacement::PlaceInFreeSpace(gameObject(), *panel)) return;
  ReportDisplay(AdTypes::ICON, appName);
}

void TolvarAdsIcon::SetAppRating() { ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue); }

void TolvarAdsIcon::OpenURL() { OpenStoreLink(appURL, AdTypes::ICON, appName); }

engine::Routine TolvarAdsIcon::IconTimer() {
  // Game time: a paused game does not rotate its icon.
  co_await engine::WaitForSeconds(IconTime);
  // Cleared first, because ShowIconAd can re-enter CreateAd, which would otherwise stop the
  // routine still running here.
  timer_ = {};
  if (auto* owner = _tolvarAds.get()) owner->ShowIconAd();
}

}  // namespace TolvarInteractive::TolvarAds
