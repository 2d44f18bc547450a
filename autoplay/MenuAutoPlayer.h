// The scripted player's hand in the menus: on each menu screen it waits as a person
// would, then taps the button that leads on towards a level, at the middle of that
// button on screen (so a hidden, covered or disabled button is not pressed). Alerts are
// answered with their cancel button, the consent dialogue with its accept button; test
// advertisements are closed with their close button once it is shown, in every scene. The
// level itself is the course's scripted player's.
//
// It lives on an object of its own that survives scene loads (Install).
#pragma once

#include <string>

#include "engine/Component.h"

class MenuAutoPlayer : public engine::Component {
  ENGINE_COMPONENT(MenuAutoPlayer)
 public:
  // Real seconds a person would take to read a screen before tapping.
  float TapDelay = 0.75f;
  // In the player selection, rewarded videos asked for (one after the other) before going
  // on: a coin hunter testing the hourly cap. 0: none.
  int RewardedVideos = 0;

  template <class V>
  void VisitFields(V& v) {
    v("TapDelay", TapDelay);
    v("RewardedVideos", RewardedVideos);
  }

  static MenuAutoPlayer* Install();

  void Update() override;

  // The object of the button this screen's scripted tap goes to (empty: none).
  static std::string ForwardButton(const std::string& sceneName);

 private:
  int scene_ = -1;       // handle of the scene whose tap is done or pending
  bool tapped_ = false;  // this scene's forward tap was made
  double tappedAt_ = 0;
  double readySince_ = -1;
  double consentSince_ = -1;  // when the consent dialogue was first seen up
  double adSeenAt_ = -1;  // when the open advertisement's close control was first seen
  int videosAsked_ = 0;   // rewarded videos that opened
  double askedAt_ = -1;  // the last rewarded video asked for, until it opened

  // True while a full-screen advertisement is up (this frame is spent on it).
  bool HandleAdvertisement(double now);
};
