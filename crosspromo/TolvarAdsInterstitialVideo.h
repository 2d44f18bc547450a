// The full-screen video advertisement. It counts down the video's remaining seconds, empties
// its ring as the video plays and offers the close control from the fifth second of playback
// on; at the end it falls back to the project's still image with a replay control.
//
// A video that cannot be prepared or played (or ends before its fifth tick) would leave no
// countdown to offer the close control, so the view also becomes closable five seconds of
// real time after it was shown once no countdown is running.
#pragma once

#include <string>

#include "crosspromo/TolvarAdData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Methods.h"
#include "engine/Routine.h"
#include "render/Image.h"
#include "ui/Text.h"
#include "video/VideoPlayer.h"

namespace TolvarInteractive::TolvarAds {

class TolvarAds;

class TolvarAdsInterstitialVideo : public engine::Component {
  ENGINE_COMPONENT(TolvarAdsInterstitialVideo)
 public:
  static constexpr float kCloseDelay = 5;

  TolvarAdData Components;
  engine::Ref<engine::GameObject> LoaderPanel;
  engine::Ref<engine::GameObject> ReplayButton;
  engine::Ref<ui::Text> VideoTimer;
  // The badge the countdown's seconds stand on: it goes with them, so the end card shows no
  // empty circle (absent: only the seconds are hidden).
  engine::Ref<engine::GameObject> CountdownBadge;
  engine::Ref<TolvarAds> _tolvarAds;
  engine::Ref<video::VideoPlayer> player;
  render::TexturePtr InterstitialVideoTex;
  float CloseTimer = -1;
  double videoTimer = 0;
  double videoMaxTimer = 0;
  std::string appURL;
  std::string appName;
  bool adStarted = false;

  void Awake() override;
  void OnDestroy() override;

  void CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                const std::string& videoURL, TolvarAds* tolvarAds);
  void ReplayVideo();
  void OpenURL();
  void SetAppRating();
  void CloseInterstitial();

  template <class V>
  void VisitFields(V& v) {
    v("Components", Components);
    v("LoaderPanel", LoaderPanel);
    v("ReplayButton", ReplayButton);
    v("VideoTimer", VideoTimer);
    v("CountdownBadge", CountdownBadge);
  }
  static void VisitMethods(engine::MethodTable<TolvarAdsInterstitialVideo>& m) {
    m("CloseInterstitial", &TolvarAdsInterstitialVideo::CloseInterstitial);
    m("OpenURL", &TolvarAdsInterstitialVideo::OpenURL);
    m("ReplayVideo", &TolvarAdsInterstitialVideo::ReplayVideo);
  }

 private:
  void OnVideoLoaded(video::VideoPlayer* p);
  void OnVideoEnded(video::VideoPlayer* p);
  void OnVideoError(video::VideoPlayer* p, const std::string& message);
  // The still card in the video's frame with the replay, close and download buttons: no
  // countdown, no blown-up copy behind the frame.
  void ShowEndCard();
  void ShowCountdown(bool shown);
  void StartCountdown();
  void ShowCloseControl();
  void Unsubscribe();
  engine::Routine StartTimer();
  engine::Routine CloseFallback();

  engine::RoutineHandle timer_;
  engine::RoutineHandle fallback_;
  bool failed_ = false;
};

}  // namespace TolvarInteractive::TolvarAds
