/*
 * Fills a banner view from the texture and strings passed in, ties the download control to the
 * store link, then seeks a free place in the panel and reports the display.
 */
#include "crosspromo/TolvarAdsBanner.h"

#include "crosspromo/ViewPlacement.h"
#include "engine/Registry.h"
#include "engine/World.h"

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

void TolvarAdsBanner::CreateAd(const render::TexturePtr& adIcon, const std::string& name, const std::string& promo,
                               const std::string& url) {
  appURL = url;
  appName = name;
  SetPicture(Components.Icon, adIcon);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  SetAppRating();
  // Without a panel the display is still reported; when PlaceInFreeSpace returns false the call
  // ends before the report.
  if (auto* panel = ViewPlacement::PanelOf(gameObject(), nullptr))
    if (!ViewPlacement::PlaceInFreeSpace(gameObject(), *panel)) return;
  ReportDisplay(AdTypes::BANNER, appName);
}

void TolvarAdsBanner::SetAppRating() {
  ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void TolvarAdsBanner::OpenURL() { OpenStoreLink(appURL, AdTypes::BANNER, appName); }

void TolvarAdsBanner::CloseInterstitial() { engine::Destroy(&gameObject()); }

}  // namespace TolvarInteractive::TolvarAds
