// The native video advertisement, placed inside a menu's layout: the promoted game's video
// with its icon, name, promotional sentence, rating and download control. It reports as the
// native kind. When its video ends it asks its owner for the next native video, which fills
// this same view; without one it stays on its last picture.
#pragma once

#include <string>

#include "crosspromo/TolvarAdData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Methods.h"
#include "ui/RectTransform.h"
#include "video/VideoPlayer.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAds;

class TolvarAdsNativeVideo : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsNativeVideo)
 public:
  TolvarAdData Components;
  // The view's layout rectangle, set when it is positioned.
  engine::Ref<ui::RectTransform> NativeObject;
  engine::Ref<engine::GameObject> LoaderPanel;
  engine::Ref<TolvarAds> _tolvarAds;
  engine::Ref<video::VideoPlayer> player;
  std::string appURL;
  std::string appName;
  // The panel that moves when the view is positioned (set in the template).
  engine::Ref<ui::RectTransform> Panel;

  void Awake() override;
  void OnDestroy() override;

  void CreateAd(TolvarAds* tolvarAds, const std::string& name, const std::string& promo, const std::string& videoURL,
                const std::string& url);
  // (PosX, PosY) in canvas units from the panel's anchors.
  void CreateAdWithPosition(TolvarAds* tolvarAds, float PosX, float PosY, const std::string& name,
                            const std::string& promo, const std::string& videoURL, const std::string& url);
  void OpenURL();
  void SetAppRating();

  template <class V>
  void VisitFields(V& v) {
    v("Components", Components);
    v("LoaderPanel", LoaderPanel);
    v("Panel", Panel);
  }
  static void VisitMethods(engine::MethodTable<TolvarAdsNativeVideo>& m) {
    m("OpenURL", &TolvarAdsNativeVideo::OpenURL);
  }

 private:
  void BuildAd(const std::string& name, const std::string& promo, const std::string& url, const std::string& videoURL);
  void OnVideoLoaded(video::VideoPlayer* p);
  void OnVideoEnded(video::VideoPlayer* p);
  void OnVideoError(video::VideoPlayer* p, const std::string& message);
  void Unsubscribe();
};

}  // namespace TolvarInteractive::TolvarAds
