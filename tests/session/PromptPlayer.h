// A player who taps as soon as a screen lets him: the hand of the tests that time the way
// into a level from the launch and back into it after a crash, on the manual clock.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "fader/ScreenFader.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Rigidbody.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace prompt_test {

// The first active object named `name` in the active scene, or null.
inline engine::GameObject* FindShown(engine::GameObject& o, const std::string& name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (auto& c : o.children())
    if (auto* found = FindShown(*c, name)) return found;
  return nullptr;
}
inline engine::GameObject* FindShown(const std::string& name) {
  for (auto& root : engine::World::Get().activeScene().roots())
    if (auto* found = FindShown(*root, name)) return found;
  return nullptr;
}

// A tap at the middle of the button on screen, as a finger makes it, once the button takes
// it there (shown, interactable, nothing over it); false until then.
inline bool Tap(engine::GameObject* o) { return ui::UiSystem::Get().TapButton(o); }

// No fade running and nothing of the fader covering the screen: a person sees the screen.
inline bool Settled() {
  const fader::ScreenFader* fader = fader::ScreenFader::Find();
  return !fader || (!fader->busy() && fader->alpha() == 0);
}

// Presses and releases the current character's on-screen jump button, over and over,
// until a press launches him. Call after every frame.
class JumpProbe {
 public:
  // True once a press has launched the soldier; pressedAt() is then that press's time.
  bool AfterFrame(double now) {
    using TolvarInteractive::Ludora::GameController::GameManager;
    LUD_GameController* gc = GameManager::Instance().GC.get();
    engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
    if (!soldier || !soldier->activeInHierarchy()) {
      phase_ = 0;
      return false;
    }
    const auto* body = soldier->GetComponent<engine::Rigidbody>();
    if (phase_ >= 2 && body && body->velocity().y > kLaunched) return launched_ = true;
    if (phase_ == 0) {
      const PlayerHandle* handle = soldier->GetComponent<PlayerHandle>();
      const ui::CanvasGroup* group = handle ? handle->JumpCanvas.get() : nullptr;
      const auto* rect = group ? group->gameObject().GetComponent<ui::RectTransform>() : nullptr;
      if (!rect) return false;
      ui::UiSystem::Get().Layout();
      at_ = rect->screenRect().center();
      ui::UiSystem::Get().PointerDown(at_, kFinger);
      pressedAt_ = now;
      phase_ = 1;
    } else if (phase_ == 1) {
      ui::UiSystem::Get().PointerUp(at_, kFinger);
      phase_ = 2;
    } else if (++phase_ > kWaitFrames + 1) {
      phase_ = 0;  // nothing came of it: the next frame presses again
    }
    return false;
  }
  bool launched() const { return launched_; }
  double pressedAt() const { return pressedAt_; }

 private:
  static constexpr float kLaunched = 1.0f;  // upward speed that only a jump gives on a deck
  static constexpr int kWaitFrames = 3;     // frames after the release to see the launch
  static constexpr int kFinger = 5;
  int phase_ = 0;
  bool launched_ = false;
  double pressedAt_ = -1;
  engine::Vec2 at_{0, 0};
};

}  // namespace prompt_test
