// The small video advertisement: a muted clip with the promoted game's name, tappable to its
// store page. When its video ends it asks its owner for the next one, in the same place; a
// view shown with a position keeps it for the videos that follow.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Methods.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "video/VideoPlayer.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAds;

class TolvarAdsVideo : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsVideo)
 public:
  engine::Ref<ui::Text> AppName;
  engine::Ref<video::VideoPlayer> player;
  std::string appURL;
  std::string appName;
  // The view's layout rectangle, set when it is positioned.
  engine::Ref<ui::RectTransform> VideoObject;
  bool withPosition = false;
  engine::Vec2 Pos{0, 0};
  engine::Ref<TolvarAds> _tolvarAds;
  // The panel that moves when the view is positioned (set in the template).
  engine::Ref<ui::RectTransform> Panel;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl, TolvarAds* tolvarAds);
  // (PosX, PosY) in canvas units from the panel's anchors.
  void CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl, const std::string& name,
                            const std::string& appurl, TolvarAds* tolvarAds);
  void OpenURL();

  template <class V>
  void VisitFields(V& v) {
    v("AppName", AppName);
    v("Panel", Panel);
  }
  static void VisitMethods(engine::MethodTable<TolvarAdsVideo>& m) { m("OpenURL", &TolvarAdsVideo::OpenURL); }

 private:
  void BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl);
  void OnVideoComplete(video::VideoPlayer* vPlayer);
};

}  // namespace TolvarInteractive::TolvarAds
