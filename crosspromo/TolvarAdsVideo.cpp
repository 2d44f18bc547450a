/*
 * Plays one promotional clip in a small view and asks the owner for another when the clip ends.
 * Both create calls store the owner and the placement mode, then share BuildAd, which fills the
 * view, starts playback, finds a place and reports the display. OnVideoComplete reads that stored
 * state to choose the next show call, so it must be set before playback starts.
 */
#include "crosspromo/TolvarAdsVideo.h"

#include "crosspromo/TolvarAdData.h"
#include "crosspromo/TolvarAds.h"
#include "engine/GameObject.h"
#include "crosspromo/ViewPlacement.h"
#include "engine/Registry.h"
#include "ui/Button.h"

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

void TolvarAdsVideo::Awake() { player = gameObject().GetComponent<video::VideoPlayer>(); }

void TolvarAdsVideo::OnEnable() {
  if (auto* p = player.get()) {
    // Removing first keeps an enable that follows BuildAd's own subscription from leaving two
    // handlers, which would ask for two videos per clip.
    p->endReached.Remove(this, &TolvarAdsVideo::OnVideoComplete);
    p->endReached.Add(this, &TolvarAdsVideo::OnVideoComplete);
  }
}

void TolvarAdsVideo::OnDisable() {
  if (auto* p = player.get()) p->endReached.Remove(this, &TolvarAdsVideo::OnVideoComplete);
}

void TolvarAdsVideo::CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl,
                              TolvarAds* tolvarAds) {
  withPosition = false;
  _tolvarAds = tolvarAds;
  BuildAd(videoUrl, name, appurl);
}

void TolvarAdsVideo::CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl,
                                          const std::string& name, const std::string& appurl, TolvarAds* tolvarAds) {
  withPosition = true;
  _tolvarAds = tolvarAds;
  Pos = engine::Vec2(PosX, PosY);
  // Without a named panel the view's own rectangle is moved; with neither, the ad is still built.
  ui::RectTransform* rect = Panel ? Panel.get() : gameObject().GetComponent<ui::RectTransform>();
  VideoObject = rect;
  if (rect) {
    rect->gameObject().SetPositionAndRotation(engine::Vec3(PosX, PosY, 0), engine::kIdentityQuat);
    // The layout ignores 3D positions: the place is the panel's offset from its anchors.
    rect->anchoredPosition = Pos;
  }
  BuildAd(videoUrl, name, appurl);
}

void TolvarAdsVideo::BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl) {
  appURL = appurl;
  appName = name;
  if (!player) player = gameObject().GetComponent<video::VideoPlayer>();
  SetText(AppName, name);
  if (auto* p = player.get()) {
    // Whatever the order the template's components woke in, one subscription while active.
    p->endReached.Remove(this, &TolvarAdsVideo::OnVideoComplete);
    // An inactive view stays unsubscribed here; OnEnable adds the handler later.
    if (gameObject().activeInHierarchy()) p->endReached.Add(this, &TolvarAdsVideo::OnVideoComplete);
    p->SetUrl(videoUrl);
    p->Play();
  }
  for (ui::Button* b : gameObject().GetComponentsInChildren<ui::Button>()) {
    SetTapAction(b, [this] { OpenURL(); });
    break;
  }
  // A view without a panel skips placement and still counts as displayed; one that found no room
  // is already hidden, so nothing is reported.
  if (auto* panel = ViewPlacement::PanelOf(gameObject(), Panel.get()))
    if (!ViewPlacement::PlaceInFreeSpace(gameObject(), *panel)) return;
  ReportDisplay(AdTypes::VIDEO, appName);
}

void TolvarAdsVideo::OnVideoComplete(video::VideoPlayer*) {
  TolvarAds* owner = _tolvarAds.get();
  if (!owner) return;
  if (withPosition) {
    owner->ShowVideoWithPosition(Pos.x, Pos.y);
  } else {
    owner->ShowVideoAd();
  }
}

void TolvarAdsVideo::OpenURL() { OpenStoreLink(appURL, AdTypes::VIDEO, appName); }

}  // namespace TolvarInteractive::TolvarAds
