/*
 * Plays a full-screen video advertisement through the object's video player. CreateAd starts the
 * preparation; its completion starts playback and a countdown in real seconds, and the end of the
 * video brings up a still with a replay control. The close control appears either from the
 * countdown or from a separate fallback routine, so it does not depend on the video working. The
 * failed_ and adStarted flags link the player's events to both routines.
 */
#include "crosspromo/TolvarAdsInterstitialVideo.h"

#include <cmath>

#include "crosspromo/TolvarAds.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "mediation/Vantrel.h"

namespace TolvarInteractive::TolvarAds {

using namespace ViewWidgets;

namespace {
// A template may lack the object; an empty reference is skipped.
void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}
template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool shown) {
  if (auto* w = widget.get()) w->gameObject().SetActive(shown);
}
}  // namespace

void TolvarAdsInterstitialVideo::Awake() { player = gameObject().GetComponent<video::VideoPlayer>(); }

void TolvarAdsInterstitialVideo::OnDestroy() { Unsubscribe(); }

// Used on destruction, after an error and before a new subscription, so the player keeps no
// handler of a view that is gone.
void TolvarAdsInterstitialVideo::Unsubscribe() {
  if (auto* p = player.get()) {
    p->prepareCompleted.Remove(this, &TolvarAdsInterstitialVideo::OnVideoLoaded);
    p->endReached.Remove(this, &TolvarAdsInterstitialVideo::OnVideoEnded);
    p->errorReceived.Remove(this, &TolvarAdsInterstitialVideo::OnVideoError);
  }
}

void TolvarAdsInterstitialVideo::CreateAd(const std::string& name, const std::string& promo, const std::string& url,
                                          const std::string& videoURL, TolvarAds* tolvarAds) {
  _tolvarAds = tolvarAds;
  // Looks again in case Awake has not supplied the player.
  if (!player) player = gameObject().GetComponent<video::VideoPlayer>();
  // Remembers the template's own texture until the player offers one.
  if (auto* img = Components.AdImage.get()) InterstitialVideoTex = img->texture;
  ShowObject(LoaderPanel, true);
  ShowObject(ReplayButton, false);
  appURL = url;
  appName = name;
  SetPicture(Components.Icon, tolvarAds ? tolvarAds->interstitialIcon : nullptr);
  CloseTimer = -1;
  failed_ = false;
  if (auto* p = player.get()) {
    // A second CreateAd on this view would otherwise register the handlers twice.
    Unsubscribe();
    p->SetUrl(videoURL);
    p->prepareCompleted.Add(this, &TolvarAdsInterstitialVideo::OnVideoLoaded);
    p->errorReceived.Add(this, &TolvarAdsInterstitialVideo::OnVideoError);
    // Called after the handlers are added, so neither completion nor an error can be missed.
    p->Prepare();
  } else {
    engine::Log::Error("TolvarAdsInterstitialVideo: the view has no video player");
    // Lets CloseFallback offer the close control although nothing will play.
    failed_ = true;
  }
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  ShowWidget(Components.CloseBtn, false);
  SetAppRating();
  SetTapAction(Components.DownloadBtn, [this] { OpenURL(); });
  SetTapAction(Components.CloseBtn, [this] { CloseInterstitial(); });
  if (fallback_) StopCoroutine(fallback_);
  fallback_ = StartCoroutine(CloseFallback());
  ReportDisplay(AdTypes::INTERSTITIALVIDEO, appName);
}

void TolvarAdsInterstitialVideo::OnVideoLoaded(video::VideoPlayer* p) {
  ShowObject(LoaderPanel, false);
  p->Play();
  ShowObject(ReplayButton, false);
  p->endReached.Add(this, &TolvarAdsInterstitialVideo::OnVideoEnded);
  p->prepareCompleted.Remove(this, &TolvarAdsInterstitialVideo::OnVideoLoaded);
  // The player made its picture during preparation: that is the one to switch back to.
  if (p->texture()) InterstitialVideoTex = p->texture();
  StartCountdown();
}

void TolvarAdsInterstitialVideo::StartCountdown() {
  CloseTimer = 0;
  const double length = player ? player->length() : 0;
  videoTimer = length;
  // The full length is kept apart from the remaining time, as the ring needs their ratio.
  videoMaxTimer = length;
  if (auto* ring = Components.CloseFill.get()) ring->fillAmount = 1;
  if (auto* t = VideoTimer.get()) t->text = std::to_string(std::lround(videoTimer));
  adStarted = true;
  // One countdown at a time: a replay before the last tick of the previous one restarts it.
  if (timer_) StopCoroutine(timer_);
  timer_ = StartCoroutine(StartTimer());
}

engine::Routine TolvarAdsInterstitialVideo::StartTimer() {
  while (adStarted) {
    co_await engine::WaitForSecondsRealtime(1);
    CloseTimer += 1;
    if (CloseTimer >= kCloseDelay) ShowCloseControl();
    if (videoTimer > 0) {
      const double played = player ? player->time() : 0;
      // Taken from the playback position rather than counted down, so a stalled video does not
      // lose time. At 4 seconds of 10, 6 remain and the ring shows 0.6.
      videoTimer = videoMaxTimer - played;
      if (videoTimer < 0) videoTimer = 0;
      if (auto* ring = Components.CloseFill.get())
        ring->fillAmount = videoMaxTimer > 0 ? static_cast<float>(videoTimer / videoMaxTimer) : 0.f;
      if (auto* t = VideoTimer.get()) t->text = std::to_string(std::lround(videoTimer));
    } else {
      // Reached one tick after the remaining time hits 0, or on the first tick when the length is
      // 0; clearing the flag ends the loop.
      videoTimer = 0;
      adStarted = false;
    }
  }
  timer_ = {};
}

// Counted from the show, not from playback: a video that never starts, fails, or ends before
// its fifth tick (the countdown stops with the video) still lets the player go.
engine::Routine TolvarAdsInterstitialVideo::CloseFallback() {
  co_await engine::WaitForSecondsRealtime(kCloseDelay);
  fallback_ = {};
  // While a countdown runs, the wait goes on and StartTimer brings the control; the wait ends on
  // failure or once no countdown is active.
  co_await engine::WaitUntil([this] { return failed_ || !adStarted; });
  ShowCloseControl();
}

void TolvarAdsInterstitialVideo::ShowCloseControl() {
  if (auto* close = Components.CloseBtn.get()) {
    close->gameObject().SetActive(true);
    close->interactable = true;
  }
}

void TolvarAdsInterstitialVideo::OnVideoError(video::VideoPlayer*, const std::string& message) {
  engine::Log::Warning("TolvarAdsInterstitialVideo: the video of '" + appName + "' cannot be played: " + message);
  failed_ = true;
  // Stops the countdown loop at its next check and also satisfies the fallback's wait.
  adStarted = false;
  Unsubscribe();
  ShowObject(LoaderPanel, false);
  ShowEndCard();
  ShowObject(ReplayButton, false);  // nothing to replay
}

void TolvarAdsInterstitialVideo::ShowCountdown(bool shown) {
  ShowWidget(VideoTimer, shown);
  ShowObject(CountdownBadge, shown);
}

void TolvarAdsInterstitialVideo::ShowEndCard() {
  ShowCountdown(false);
  TolvarAds* owner = _tolvarAds.get();
  // The still replaces the video picture, which is why ReplayVideo has to put the texture back.
  SetPicture(Components.AdImage, owner ? owner->interstitialAdImage : nullptr);
  ShowWidget(Components.AdBG, false);
  ShowObject(ReplayButton, true);
}

void TolvarAdsInterstitialVideo::OnVideoEnded(video::VideoPlayer* p) {
  p->endReached.Remove(this, &TolvarAdsInterstitialVideo::OnVideoEnded);
  ShowEndCard();
}

void TolvarAdsInterstitialVideo::ReplayVideo() {
  video::VideoPlayer* p = player.get();
  if (!p || failed_) return;
  p->Play();
  ShowObject(ReplayButton, false);
  ShowCountdown(true);
  ShowWidget(Components.AdBG, true);
  SetPicture(Components.AdBG, InterstitialVideoTex);
  SetPicture(Components.AdImage, InterstitialVideoTex);
  StartCountdown();
  // Removing before adding keeps a single subscription, even if replay is tapped before the end
  // was reported.
  p->endReached.Remove(this, &TolvarAdsInterstitialVideo::OnVideoEnded);
  p->endReached.Add(this, &TolvarAdsInterstitialVideo::OnVideoEnded);
}

void TolvarAdsInterstitialVideo::SetAppRating() {
  ViewWidgets::SetAppRating(Components.RateStarsFill, Components.RateStarsValue);
}

void TolvarAdsInterstitialVideo::OpenURL() { OpenStoreLink(appURL, AdTypes::INTERSTITIALVIDEO, appName); }

void TolvarAdsInterstitialVideo::CloseInterstitial() {
  if (auto* vantrel = Vantrel::Vantrel::Instance().get()) vantrel->ResetAdTimer();
  // The player's texture is released and the view's reference dropped before the owner destroys
  // the view.
  if (auto* p = player.get()) p->ReleaseTexture();
  InterstitialVideoTex.reset();
  if (auto* owner = _tolvarAds.get()) {
    owner->DestroyAd(AdTypes::INTERSTITIALVIDEO);
  } else {
    engine::Destroy(&gameObject());
  }
}

}  // namespace TolvarInteractive::TolvarAds
