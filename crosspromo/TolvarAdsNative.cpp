/*
 * Fills the native advertisement's card with its owner's pictures and the texts passed in, then
 * looks for a place for it in the menu. Both ways in store the owner first, because BuildAd reads
 * the icon and still image from it; the positioned one also moves the panel before the placement
 * search runs. A card the player has closed is hidden instead of filled. The link and name are
 * stored for the later tap on the download control.
 */
#include "crosspromo/TolvarAdsNative.h"

#include "crosspromo/TolvarAds.h"
#include "engine/GameObject.h"
#include "crosspromo/ViewPlacement.h"
#include "engine/Registry.h"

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
  // The template's Panel wins; without one the view's own rectangle moves. If that is missing too,
  // the position is dropped and the card is still filled.
  ui::RectTransform* rect = Panel ? Panel.get() : gameObject().GetComponent<ui::RectTransform>();
  NativeObject = rect;
  if (rect) {
    rect->gameObject().SetPositionAndRotation(engine::Vec3(PosX, PosY, 0), engine::kIdentityQuat);
    // The layout ignores 3D positions: the place is the panel's offset from its anchors; the
    // free-space search starts there.
    rect->anchoredPosition = engine::Vec2(PosX, PosY);
  }
  BuildAd(name, promo, url);
}

void TolvarAdsNative::BuildAd(const std::string& name, const std::string& promo, const std::string& url) {
  appURL = url;
  appName = name;
  // Closed by the player in this visit: it stays away.
  if (ViewPlacement::IsDismissed(AdTypes::NATIVE)) {
    gameObject().SetActive(false);
    return;
  }
  TolvarAds* owner = _tolvarAds.get();
  SetPicture(Components.Icon, owner ? owner->nativeIcon : nullptr);
  SetPicture(Components.AdImage, owner ? owner->nativeAdImage : nullptr);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  SetAppRating();
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  if (auto* panel = ViewPlacement::PanelOf(gameObject(), Panel.get())) {
    ViewPlacement::AddCloseButton(gameObject(), *panel, AdTypes::NATIVE);
    // A false result ends the fill here, so no display is reported for the card.
    if (!ViewPlacement::PlaceInFreeSpace(gameObject(), *panel)) return;
  }
  ReportDisplay(AdTypes::NATIVE, appName);
}

void TolvarAdsNative::SetAppRating() { ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue); }

void TolvarAdsNative::OpenURL() { OpenStoreLink(appURL, AdTypes::NATIVE, appName); }

}  // namespace TolvarInteractive::TolvarAds
