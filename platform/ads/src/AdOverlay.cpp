/*
 * Builds the test network's two canvases in code and switches them on and off. A show call first
 * rebuilds its canvas if one of the objects it needs is gone, then sets texts and layout and
 * activates the root; a hide call only deactivates the root, so the objects serve the next
 * advertisement. No time is kept here: the caller passes the elapsed seconds to Refresh, which
 * sets the countdown and the close button. A tap on that button runs the callback stored by
 * ShowFullScreen.
 */
#include "AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/PageReport.h"
#include "engine/World.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/PortraitRect.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

namespace ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kBannerColour{0.13f, 0.55f, 0.45f, 1};
constexpr Color kCover{0.07f, 0.09f, 0.16f, 1};  // opaque: the game is out of sight
constexpr Color kBadge{1, 0.82f, 0.2f, 1};
constexpr Color kCloseColour{0.85f, 0.2f, 0.25f, 1};
constexpr float kShortSide = 360;  // canvas units along the screen's short side (points)

// Reuses a rectangle the object already has, so it can be called repeatedly on the same object.
ui::RectTransform* Rect(GameObject* o) {
  auto* r = o->GetComponent<ui::RectTransform>();
  return r ? r : o->AddComponent<ui::RectTransform>();
}

// A rectangle of `size` at the point `anchor` of its parent, its own `pivot` there.
void Place(GameObject* o, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
  ui::RectTransform* r = Rect(o);
  // With both anchors at one point nothing stretches, so sizeDelta is the size itself. Vertical
  // positions count downwards from the top: the close button, anchored at {1, 0} and moved by
  // {-10, 10}, sits 10 units inside the top right corner.
  r->SetAnchors(anchor, anchor);
  r->pivot = pivot;
  r->anchoredPosition = at;
  r->sizeDelta = size;
}

ui::Text* AddText(GameObject* parent, const char* name, float size, Color colour) {
  GameObject* o = engine::CreateObject(name, parent);
  Rect(o);
  auto* t = o->AddComponent<ui::Text>();
  t->fontSize = size;
  t->color = colour;
  t->alignment = ui::TextAnchor::MiddleCenter;
  // Labels let taps through to the image behind them; otherwise the text on the close button could
  // take the tap meant for the button.
  t->raycastTarget = false;
  return t;
}

// Points along the short side, in either orientation.
GameObject* MakeCanvas(const char* name, int sortingOrder) {
  GameObject* root = engine::CreateObject(name);
  engine::DontDestroyOnLoad(root);
  Rect(root)->StretchOverParent();
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->sortingOrder = sortingOrder;
  const bool portrait = ui::PortraitRect::ScreenIsPortrait();
  canvas->referenceResolution = portrait ? Vec2{kShortSide, 640} : Vec2{640, kShortSide};
  // 0 scales by width and 1 by height, so the short side decides each time. A 1080 x 1920 screen
  // gets 1080 / 360 = 3 pixels per unit, and so does 1920 x 1080.
  canvas->matchWidthOrHeight = portrait ? 0.0f : 1.0f;
  return root;
}

Vec2 PointsOf(BannerSize size) {
  switch (size) {
    case BannerSize::BANNER: return {320, 50};
    case BannerSize::LARGE: return {320, 90};
    case BannerSize::RECTANGLE: return {300, 250};
    case BannerSize::SMART: break;
  }
  return {0, 50};  // the width is the screen's
}

}  // namespace

void AdOverlay::BuildBanner() {
  // Reached also when only the strip or the label was lost; the remaining root goes first, so two
  // banner canvases never stand together.
  if (GameObject* old = banner_.get()) engine::Destroy(old);
  GameObject* root = MakeCanvas("TestAdBanner", kBannerSortingOrder);
  GameObject* strip = engine::CreateObject("Strip", root);
  strip->AddComponent<ui::Image>()->color = kBannerColour;  // a picture: it catches the taps on it
  Rect(strip);
  ui::Text* label = AddText(strip, "Label", 14, Color::White());
  Rect(&label->gameObject())->StretchOverParent();
  banner_ = root;
  strip_ = strip;
  bannerLabel_ = label;
}

void AdOverlay::ShowBanner(BannerSize size, int position) {
  if (!banner_ || !strip_ || !bannerLabel_) BuildBanner();
  const Vec2 points = PointsOf(size);
  const bool top = position == kBannerTop;
  ui::RectTransform* r = Rect(strip_.get());
  if (size == BannerSize::SMART) {
    // The anchors span the parent from 0 to 1 horizontally, so a width of 0 in sizeDelta means no
    // difference from the full screen width. The fixed sizes below anchor at the middle instead
    // and give their real width.
    r->SetAnchors({0, top ? 0.0f : 1.0f}, {1, top ? 0.0f : 1.0f});
    r->sizeDelta = {0, points.y};
  } else {
    r->SetAnchors({0.5f, top ? 0.0f : 1.0f}, {0.5f, top ? 0.0f : 1.0f});
    r->sizeDelta = points;
  }
  // The pivot lies on the same edge as the anchors, so the strip grows inwards from that edge and
  // stays wholly on screen with a zero offset.
  r->pivot = {0.5f, top ? 0.0f : 1.0f};
  r->anchoredPosition = {0, 0};
  const std::string dims = size == BannerSize::SMART ? std::string("smart")
                                                       : std::to_string(static_cast<int>(points.x)) + "x" +
                                                             std::to_string(static_cast<int>(points.y));
  bannerLabel_->text = "Test advertisement - banner " + dims;
  banner_->SetActive(true);
  // The game's canvases keep out of the strip while it is shown.
  ui::UiSystem::Get().ReserveStrip(banner_->GetComponent<ui::Canvas>(), top, points.y);
  engine::PageReport::Note("test advertisement banner " + dims);
}

void AdOverlay::HideBanner() {
  // Nothing happens when no banner was built or its canvas has gone.
  if (GameObject* b = banner_.get()) b->SetActive(false);
}

bool AdOverlay::bannerShown() const {
  GameObject* b = banner_.get();
  return b && b->activeSelf();
}

void AdOverlay::BuildFullScreen() {
  if (GameObject* old = fullScreen_.get()) engine::Destroy(old);
  GameObject* root = MakeCanvas("TestAdFullScreen", kFullScreenSortingOrder);
  GameObject* cover = engine::CreateObject("Cover", root);
  Rect(cover)->StretchOverParent();
  cover->AddComponent<ui::Image>()->color = kCover;  // catches every tap: nothing below takes one

  ui::Text* badge = AddText(cover, "Badge", 14, kBadge);
  badge->text = "Test advertisement";
  badge->alignment = ui::TextAnchor::MiddleLeft;
  Place(&badge->gameObject(), {0, 0}, {0, 0}, {12, 10}, {200, 24});

  title_ = AddText(cover, "Title", 34, Color::White());
  Place(&title_->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {560, 50});
  message_ = AddText(cover, "Message", 16, Color::White());
  message_->text = "Shown by the local test network. Nothing here is a real offer.";
  Place(&message_->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 48});
  countdown_ = AddText(cover, "Countdown", 20, kBadge);
  Place(&countdown_->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {320, 32});

  GameObject* close = engine::CreateObject("CloseButton", cover);
  Place(close, {1, 0}, {1, 0}, {-10, 10}, {72, 32});
  close->AddComponent<ui::Image>()->color = kCloseColour;
  // The listener looks up onClose_ at the moment of the tap, so one button serves every later
  // advertisement with its own callback. It holds `this`, so the overlay must stay at the same
  // address while the button exists.
  close->AddComponent<ui::Button>()->onClick.AddListener([this] {
    if (onClose_) onClose_();
  });
  ui::Text* label = AddText(close, "Label", 16, Color::White());
  label->text = "Close";
  Rect(&label->gameObject())->StretchOverParent();

  fullScreen_ = root;
  close_ = close;
}

void AdOverlay::ShowFullScreen(FullScreen kind, std::function<void()> onClose) {
  // The badge needs no check because nothing changes it after it is built.
  if (!fullScreen_ || !close_ || !title_ || !message_ || !countdown_) BuildFullScreen();
  onClose_ = std::move(onClose);
  title_->text = kind == FullScreen::RewardedVideo ? "Rewarded video" : "Interstitial";
  // Runs before the canvas becomes active, so the last advertisement's countdown or close button
  // is never seen. An interstitial starts at "Close in 3" with the button hidden.
  Refresh(kind, 0, false);
  fullScreen_->SetActive(true);
  engine::PageReport::Note("test advertisement " + title_->text);
}

void AdOverlay::HideFullScreen() {
  onClose_ = nullptr;
  if (GameObject* f = fullScreen_.get()) f->SetActive(false);
}

void AdOverlay::Refresh(FullScreen kind, double elapsed, bool rewarded) {
  if (!countdown_ || !close_) return;
  // Whole seconds left, rounded up: "3", "2", "1", then the control.
  auto left = [elapsed](double length) { return std::to_string(static_cast<int>(std::ceil(length - elapsed))); };
  if (kind == FullScreen::RewardedVideo) {
    // The text follows the caller's flag and not the elapsed time, so the caller must set
    // `rewarded` once the length has passed.
    countdown_->text = rewarded ? "Reward earned" : "Reward in " + left(kRewardedVideoLength);
    close_->SetActive(true);  // closable at any time; early means no reward
  } else {
    // At 1.2 s the text is "Close in 2", since 3 - 1.2 = 1.8 is rounded up; from exactly 3 s it is
    // empty and the button appears.
    const bool closable = elapsed >= kInterstitialCloseAfter;
    countdown_->text = closable ? "" : "Close in " + left(kInterstitialCloseAfter);
    close_->SetActive(closable);
  }
}

ui::Button* AdOverlay::closeButton() const {
  GameObject* f = fullScreen_.get();
  GameObject* c = close_.get();
  // Both flags are needed: HideFullScreen switches off only the root, and the button's own flag
  // may still be on.
  if (!f || !c || !f->activeSelf() || !c->activeSelf()) return nullptr;
  return c->GetComponent<ui::Button>();
}

}  // namespace ads
