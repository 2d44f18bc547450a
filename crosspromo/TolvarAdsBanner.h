// The banner advertisement: icon, name, one promotional sentence and the rating in a strip,
// with a download control and a close control that removes only this view.
#pragma once

#include <string>

#include "crosspromo/TolvarAdData.h"
#include "engine/Component.h"
#include "engine/Methods.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAdsBanner : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsBanner)
 public:
  TolvarAdData Components;
  std::string appURL;
  std::string appName;

  void CreateAd(const render::TexturePtr& adIcon, const std::string& name, const std::string& promo,
                const std::string& url);
  void OpenURL();
  void SetAppRating();
  // For the template's close control.
  void CloseInterstitial();

  template <class V>
  void VisitFields(V& v) {
    v("Components", Components);
  }
  static void VisitMethods(engine::MethodTable<TolvarAdsBanner>& m) {
    m("CloseInterstitial", &TolvarAdsBanner::CloseInterstitial);
    m("OpenURL", &TolvarAdsBanner::OpenURL);
  }
};

}  // namespace TolvarInteractive::TolvarAds
