// The icon advertisement: the promoted game's icon, name and rating with a download
// control. It rotates itself: after IconTime seconds of game time it asks its owner for the
// next icon, which fills this same view again.
#pragma once

#include <string>

#include "crosspromo/TolvarAdData.h"
#include "engine/Component.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAds;

class TolvarAdsIcon : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsIcon)
 public:
  IconData Components;
  std::string appURL;
  std::string appName;
  float IconTime = 12;
  engine::Ref<TolvarAds> _tolvarAds;

  void CreateAd(TolvarAds* tolvarAds, const std::string& name, const std::string& url);
  void OpenURL();
  void SetAppRating();

  template <class V>
  void VisitFields(V& v) {
    v("Components", Components);
    v("IconTime", IconTime);
  }

 private:
  engine::Routine IconTimer();
  engine::RoutineHandle timer_;
};

}  // namespace TolvarInteractive::TolvarAds
