// The widget bundles of the cross-promotion views, wired in their templates. A view uses
// only the widgets its operations name; the others may be absent.
#pragma once

#include <functional>
#include <string>

#include "core/Enums.h"
#include "engine/Ref.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace TolvarInteractive::TolvarAds {

using Shared::AdTypes;

// The icon view's widgets.
struct IconData {
  engine::Ref<ui::Text> Name;
  engine::Ref<ui::Image> Icon;
  engine::Ref<ui::Image> RateStarsFill;
  engine::Ref<ui::Text> RateStarsValue;
  engine::Ref<ui::Button> DownloadBtn;

  template <class V>
  void VisitFields(V& v) {
    v("Name", Name);
    v("Icon", Icon);
    v("RateStarsFill", RateStarsFill);
    v("RateStarsValue", RateStarsValue);
    v("DownloadBtn", DownloadBtn);
  }
};

// The widgets of the banner, interstitial and native views (and of the video views).
struct TolvarAdData {
  engine::Ref<ui::Text> Name;
  engine::Ref<ui::Text> PromoText;
  engine::Ref<ui::Image> Icon;
  engine::Ref<ui::Image> AdBG;
  engine::Ref<ui::Image> AdImage;
  engine::Ref<ui::Image> RateStarsFill;
  engine::Ref<ui::Text> RateStarsValue;
  engine::Ref<ui::Button> CloseBtn;
  engine::Ref<ui::Image> CloseFill;
  engine::Ref<ui::Button> DownloadBtn;

  template <class V>
  void VisitFields(V& v) {
    v("Name", Name);
    v("PromoText", PromoText);
    v("Icon", Icon);
    v("AdBG", AdBG);
    v("AdImage", AdImage);
    v("RateStarsFill", RateStarsFill);
    v("RateStarsValue", RateStarsValue);
    v("CloseBtn", CloseBtn);
    v("CloseFill", CloseFill);
    v("DownloadBtn", DownloadBtn);
  }
};

// What every view does with its widgets, whichever of them its template has.
namespace ViewWidgets {
void SetText(const engine::Ref<ui::Text>& widget, const std::string& value);
void SetPicture(const engine::Ref<ui::Image>& widget, const render::TexturePtr& picture);
// Empties each picture widget of the bundle that shows `picture`: a picture the owner
// destroys leaves the views too.
void ReleasePicture(IconData& widgets, const render::TexturePtr& picture);
void ReleasePicture(TolvarAdData& widgets, const render::TexturePtr& picture);
// The simulated rating: a star bar 85 % to 95 % full and a count such as "(45.6K)".
void SetAppRating(const engine::Ref<ui::Image>& fill, const engine::Ref<ui::Text>& value);
// Replaces the button's tap actions added by code with `action`: a view filled again in
// place still opens the store page once per tap.
void SetTapAction(const engine::Ref<ui::Button>& button, std::function<void()> action);
// Opens the store link through the platform's address opener (which refuses any scheme but
// https, http and market, and logs it), then reports the tap to the mediation controller.
void OpenStoreLink(const std::string& appURL, Shared::AdTypes adType, const std::string& appName);
void ReportDisplay(Shared::AdTypes adType, const std::string& appName);
}  // namespace ViewWidgets

}  // namespace TolvarInteractive::TolvarAds
