// The full-screen still-image advertisement. Its close control becomes tappable five
// seconds of real time after display (a ring fills by a fifth each second, whatever the
// game's time scale); closing restarts the mediation controller's advertisement interval.
#pragma once

#include <string>

#include "crosspromo/TolvarAdData.h"
#include "engine/Component.h"
#include "engine/Methods.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAds;

class TolvarAdsInterstitial : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsInterstitial)
 public:
  static constexpr float kCloseDelay = 5;

  TolvarAdData Components;
  float Timer = 0;
  std::string appURL;
  std::string appName;
  engine::Ref<TolvarAds> _tolvarAds;
  bool adStarted = false;

  void CreateAd(const std::string& name, const std::string& promo, const std::string& url, TolvarAds* tolvarAds);
  void OpenURL();
  void SetAppRating();
  void CloseInterstitial();

  template <class V>
  void VisitFields(V& v) {
    v("Components", Components);
  }
  static void VisitMethods(engine::MethodTable<TolvarAdsInterstitial>& m) {
    m("CloseInterstitial", &TolvarAdsInterstitial::CloseInterstitial);
    m("OpenURL", &TolvarAdsInterstitial::OpenURL);
  }

 private:
  engine::Routine StartTimer();
};

}  // namespace TolvarInteractive::TolvarAds
