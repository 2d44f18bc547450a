/*
 * Fills the native video card and drives its player through one cycle per video: prepare, play,
 * end, then ask the owner for the next one. BuildAd subscribes to the prepared and error events,
 * while the end event is added only once the video has loaded. The owner can refill this same view
 * from inside OnVideoEnded, so old subscriptions have to be gone before a new cycle starts. A
 * player error stops the cycle but leaves the card's texts and download control in place.
 */
#include "crosspromo/TolvarAdsNativeVideo.h"

#include "crosspromo/TolvarAds.h"
#include "engine/Log.h"
#include "crosspromo/ViewPlacement.h"
#include "engine/Registry.h"

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

void TolvarAdsNativeVideo::Awake() { player = gameObject().GetComponent<video::VideoPlayer>(); }

void TolvarAdsNativeVideo::OnDestroy() { Unsubscribe(); }

// Also runs when some or none of the handlers are registered, as on the first fill, so removing an
// absent handler has to stay harmless.
void TolvarAdsNativeVideo::Unsubscribe() {
  if (auto* p = player.get()) {
    p->prepareCompleted.Remove(this, &TolvarAdsNativeVideo::OnVideoLoaded);
    p->endReached.Remove(this, &TolvarAdsNativeVideo::OnVideoEnded);
    p->errorReceived.Remove(this, &TolvarAdsNativeVideo::OnVideoError);
  }
}

void TolvarAdsNativeVideo::CreateAd(TolvarAds* tolvarAds, const std::string& name, const std::string& promo,
                                    const std::string& videoURL, const std::string& url) {
  _tolvarAds = tolvarAds;
  // BuildAd takes the store link before the video's address, the reverse of this method's own
  // parameters. All are strings, so the compiler would not notice a swap.
  BuildAd(name, promo, url, videoURL);
}

void TolvarAdsNativeVideo::CreateAdWithPosition(TolvarAds* tolvarAds, float PosX, float PosY, const std::string& name,
                                                const std::string& promo, const std::string& videoURL,
                                                const std::string& url) {
  _tolvarAds = tolvarAds;
  ui::RectTransform* rect = Panel ? Panel.get() : gameObject().GetComponent<ui::RectTransform>();
  NativeObject = rect;
  if (rect) {
    rect->gameObject().SetPositionAndRotation(engine::Vec3(PosX, PosY, 0), engine::kIdentityQuat);
    rect->anchoredPosition = engine::Vec2(PosX, PosY);
  }
  BuildAd(name, promo, url, videoURL);
}

void TolvarAdsNativeVideo::BuildAd(const std::string& name, const std::string& promo, const std::string& url,
                                   const std::string& videoURL) {
  appURL = url;
  appName = name;
  // Closed by the player in this visit: it stays away (and plays nothing).
  if (ViewPlacement::IsDismissed(AdTypes::NATIVEVIDEO)) {
    gameObject().SetActive(false);
    return;
  }
  if (auto* loader = LoaderPanel.get()) loader->SetActive(true);
  if (!player) player = gameObject().GetComponent<video::VideoPlayer>();
  TolvarAds* owner = _tolvarAds.get();
  SetPicture(Components.Icon, owner ? owner->nativeIcon : nullptr);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  if (auto* p = player.get()) {
    // The view is filled again for each next video. Without this, a refill before the last video
    // had loaded would register OnVideoLoaded twice. The handlers are added before Prepare so that
    // its result cannot arrive unheard.
    Unsubscribe();
    p->SetUrl(videoURL);
    p->prepareCompleted.Add(this, &TolvarAdsNativeVideo::OnVideoLoaded);
    p->errorReceived.Add(this, &TolvarAdsNativeVideo::OnVideoError);
    p->Prepare();
  }
  SetAppRating();
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  if (auto* panel = ViewPlacement::PanelOf(gameObject(), Panel.get())) {
    ViewPlacement::AddCloseButton(gameObject(), *panel, AdTypes::NATIVEVIDEO);
    if (!ViewPlacement::PlaceInFreeSpace(gameObject(), *panel)) return;
  }
  ReportDisplay(AdTypes::NATIVE, appName);
}

void TolvarAdsNativeVideo::OnVideoLoaded(video::VideoPlayer* p) {
  if (auto* loader = LoaderPanel.get()) loader->SetActive(false);
  p->Play();
  p->endReached.Add(this, &TolvarAdsNativeVideo::OnVideoEnded);
  p->prepareCompleted.Remove(this, &TolvarAdsNativeVideo::OnVideoLoaded);
}

void TolvarAdsNativeVideo::OnVideoEnded(video::VideoPlayer* p) {
  // Removed before the owner is asked, because ShowNativeVideoAd can start this view's next cycle
  // within the call.
  p->endReached.Remove(this, &TolvarAdsNativeVideo::OnVideoEnded);
  if (auto* owner = _tolvarAds.get()) owner->ShowNativeVideoAd();
}

// The card stays with its texts and download control; the loading panel goes.
void TolvarAdsNativeVideo::OnVideoError(video::VideoPlayer*, const std::string& message) {
  engine::Log::Warning("TolvarAdsNativeVideo: the video of '" + appName + "' cannot be played: " + message);
  // This drops the end handler too, so a failed video does not lead to a request for the next one.
  Unsubscribe();
  if (auto* loader = LoaderPanel.get()) loader->SetActive(false);
}

void TolvarAdsNativeVideo::SetAppRating() {
  ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void TolvarAdsNativeVideo::OpenURL() { OpenStoreLink(appURL, AdTypes::NATIVE, appName); }

}  // namespace TolvarInteractive::TolvarAds
