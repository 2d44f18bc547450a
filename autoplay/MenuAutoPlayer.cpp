#include "autoplay/MenuAutoPlayer.h"

#include "ads/TestNetwork.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "fader/ScreenFader.h"
#include "mediation/AdPacing.h"
#include "mediation/ConsentDialogue.h"
#include "native/Alerts.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace {

engine::GameObject* FindActive(engine::GameObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (auto& c : o.children())
    if (auto* found = FindActive(*c, name)) return found;
  return nullptr;
}

engine::GameObject* FindInActiveScene(const std::string& name) {
  for (auto& root : engine::World::Get().activeScene().roots())
    if (auto* found = FindActive(*root, name)) return found;
  return nullptr;
}

constexpr double kRetryAfter = 3;

// The consent dialogue's accept button when the dialogue is up (it lives with the
// mediation controller, outside the active scene).
engine::GameObject* ConsentAcceptButton() {
  auto* dialogue = engine::FindObjectOfType<TolvarInteractive::Vantrel::ConsentDialogue>();
  if (!dialogue) return nullptr;
  engine::GameObject* button = dialogue->gameObject().Find("Box/AcceptButton");
  return button && button->activeInHierarchy() ? button : nullptr;
}

// A tap at the middle of the button on screen, as a finger makes it; false when the
// button cannot take one.
bool TapButton(engine::GameObject* target) {
  auto* button = target ? target->GetComponent<ui::Button>() : nullptr;
  auto* rect = target ? target->GetComponent<ui::RectTransform>() : nullptr;
  if (!button || !rect || !button->IsInteractable()) return false;
  ui::UiSystem& uiSystem = ui::UiSystem::Get();
  uiSystem.Layout();
  uiSystem.Tap(rect->screenRect().center());
  return true;
}

}  // namespace

MenuAutoPlayer* MenuAutoPlayer::Install() {
  if (auto* existing = engine::FindObjectOfType<MenuAutoPlayer>(true)) return existing;
  engine::GameObject* o = engine::CreateObject("MenuAutoPlayer");
  engine::DontDestroyOnLoad(o);
  return o->AddComponent<MenuAutoPlayer>();
}

std::string MenuAutoPlayer::ForwardButton(const std::string& sceneName) {
  if (sceneName == "MainMenu") return "PlayButton";
  if (sceneName == "LevelSelection" || sceneName == "PlayerSelection") return "NextButton";
  return {};
}

// A person closes a test advertisement once its close control is shown (and, having chosen
// to watch a rewarded video, once it has rewarded), after a moment to see it.
bool MenuAutoPlayer::HandleAdvertisement(double now) {
  if (ads::TestNetwork::Showing() == ads::FullScreen::None) {
    adSeenAt_ = -1;
    return false;
  }
  if (askedAt_ >= 0) ++videosAsked_;  // what was asked for has opened
  askedAt_ = -1;
  ui::Button* close = ads::TestNetwork::CloseControl();
  const bool waitForReward = ads::TestNetwork::Showing() == ads::FullScreen::RewardedVideo && !ads::TestNetwork::RewardEarned();
  if (!close || waitForReward) {
    adSeenAt_ = -1;
    return true;
  }
  if (adSeenAt_ < 0) adSeenAt_ = now;
  if (now - adSeenAt_ < TapDelay) return true;
  auto* rect = close->gameObject().GetComponent<ui::RectTransform>();
  if (!rect) return true;
  ui::UiSystem& uiSystem = ui::UiSystem::Get();
  uiSystem.Layout();
  uiSystem.Tap(rect->screenRect().center());
  engine::Log::Info("MenuAutoPlayer: closed the test advertisement");
  adSeenAt_ = -1;
  readySince_ = -1;  // the screen below is read again before its tap
  return true;
}

void MenuAutoPlayer::Update() {
  const double now = engine::Time::unscaledTime();
  if (HandleAdvertisement(now)) return;
  engine::Scene& scene = engine::World::Get().activeScene();
  if (scene.handle() != scene_) {
    scene_ = scene.handle();
    tapped_ = false;
    readySince_ = -1;
  }
  // A person waits for the screen to settle: no fade running, nothing covering it.
  fader::ScreenFader* fader = fader::ScreenFader::Find();
  if (fader && (fader->busy() || fader->alpha() > 0)) {
    readySince_ = -1;
    return;
  }
  // The consent dialogue covers every screen: accepted first, as most people do.
  engine::GameObject* accept = ConsentAcceptButton();
  if (!accept) consentSince_ = -1;
  if (accept && consentSince_ < 0) consentSince_ = now;  // read it first
  if (accept && now - consentSince_ >= TapDelay) {
    if (TapButton(accept)) engine::Log::Info("MenuAutoPlayer: accepted the consent dialogue");
    consentSince_ = now;
  }
  if (accept) {
    readySince_ = now;  // the screen below is read afresh once the dialogue has gone
    return;
  }
  if (readySince_ < 0) readySince_ = now;
  if (now - readySince_ < TapDelay) return;

  if (native::Alerts::Current()) {
    native::Alerts::Press(native::AlertButton::Cancel);
    readySince_ = now;  // read the next one before answering it too
    return;
  }
  // A tap that led nowhere (something covered the button) is tried again, as a person would.
  if (tapped_ && now - tappedAt_ < kRetryAfter) return;
  if (scene.name() == "PlayerSelection" && videosAsked_ < RewardedVideos) {
    // Each video is asked for once it is offered; once the hourly cap holds them back the
    // hunt ends.
    if (askedAt_ >= 0 && now - askedAt_ < kRetryAfter) return;
    if (!TolvarInteractive::Vantrel::AdPacing::MayReward()) {
      engine::Log::Info("MenuAutoPlayer: rewarded videos are paused; going on");
      videosAsked_ = RewardedVideos;
    } else if (TapButton(FindInActiveScene("RewardedVideoButton"))) {
      askedAt_ = now;
      engine::Log::Info("MenuAutoPlayer: asked for a rewarded video");
      return;
    }
  }
  const std::string name = ForwardButton(scene.name());
  if (name.empty()) return;
  if (!TapButton(FindInActiveScene(name))) return;  // not offered yet
  engine::Log::Info("MenuAutoPlayer: tapped " + name + " in " + scene.name());
  tapped_ = true;
  tappedAt_ = now;
}
