// The native advertisement, placed inside a menu's layout: icon, still image, name,
// promotional sentence and rating with a download control. Shown with a position, its
// panel moves there and keeps that place when it is filled again without one.
#pragma once

#include <string>

#include "crosspromo/TolvarAdData.h"
#include "engine/Component.h"
#include "engine/Methods.h"
#include "ui/RectTransform.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAds;

class TolvarAdsNative : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsNative)
 public:
  TolvarAdData Components;
  // The view's layout rectangle, set when it is positioned.
  engine::Ref<ui::RectTransform> NativeObject;
  engine::Ref<TolvarAds> _tolvarAds;
  std::string appURL;
  std::string appName;
  // The panel that moves when the view is positioned (set in the template).
  engine::Ref<ui::RectTransform> Panel;

  void CreateAd(TolvarAds* tolvarAds, const std::string& name, const std::string& promo, const std::string& url);
  // (PosX, PosY) in canvas units from the panel's anchors.
  void CreateAdWithPosition(TolvarAds* tolvarAds, float PosX, float PosY, const std::string& name,
                            const std::string& promo, const std::string& url);
  void OpenURL();
  void SetAppRating();

  template <class V>
  void VisitFields(V& v) {
    v("Components", Components);
    v("Panel", Panel);
  }
  static void VisitMethods(engine::MethodTable<TolvarAdsNative>& m) { m("OpenURL", &TolvarAdsNative::OpenURL); }

 private:
  void BuildAd(const std::string& name, const std::string& promo, const std::string& url);
};

}  // namespace TolvarInteractive::TolvarAds
