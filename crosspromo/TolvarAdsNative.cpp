/*
 * Fills a native card with the owner's current pictures and the texts passed in, and opens the
 * store link on a tap. Both ways of creating it share BuildAd, and the positioned one moves the
 * panel afterwards. The owner must be stored before BuildAd runs, because the pictures are read
 * through it.
 */
#include "crosspromo/TolvarAdsNative.h"

#include "crosspromo/TolvarAds.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(TolvarInteractive::TolvarAds::TolvarAdsNative);

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

void TolvarAdsNative::CreateAd(TolvarAds* tolvarAds, const std::string& name, const std::string& promo,
                               const std::string& url) {
  _tolvarAds = tolvarAds;
  BuildAd(name, promo, url);
}

void TolvarAdsNative::CreateAdWithPosition(TolvarAds* tolvarAds, float PosX, float PosY, const std::string& name,
                                           const std::string& promo, const std::string& url) {
  _tolvarAds = tolvarAds;
  BuildAd(name, promo, url);
  // Without a panel in the template the view's own rectangle moves instead; with neither, the card
  // is filled but stays where it is.
  ui::RectTransform* rect = Panel ? Panel.get() : gameObject().GetComponent<ui::RectTransform>();
  NativeObject = rect;
  if (!rect) return;
  rect->gameObject().SetPositionAndRotation(engine::Vec3(PosX, PosY, 0), engine::kIdentityQuat);
  // The layout ignores 3D positions: the place is the panel's offset from its anchors.
  rect->anchoredPosition = engine::Vec2(PosX, PosY);
}

void TolvarAdsNative::BuildAd(const std::string& name, const std::string& promo, const std::string& url) {
  appURL = url;
  appName = name;
  // With no owner the pictures are passed as null, while the texts and the tap action are still
  // set.
  TolvarAds* owner = _tolvarAds.get();
  SetPicture(Components.Icon, owner ? owner->nativeIcon : nullptr);
  SetPicture(Components.AdImage, owner ? owner->nativeAdImage : nullptr);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  SetAppRating();
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  ReportDisplay(AdTypes::NATIVE, appName);
}

void TolvarAdsNative::SetAppRating() { ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue); }

void TolvarAdsNative::OpenURL() { OpenStoreLink(appURL, AdTypes::NATIVE, appName); }

}  // namespace TolvarInteractive::TolvarAds
