#include "gameplay/course/Shield.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/StorePowers.h"
#include "physics/Rigidbody.h"

using TolvarInteractive::Ludora::GameController::StorePowers;

void Shield::Update() {
  const engine::Rigidbody* rb = gameObject().GetComponent<engine::Rigidbody>();
  if (!rb || !rb->isKinematic) return;
  known_ = true;
  deckPosition_ = gameObject().position();
  deckRotation_ = gameObject().rotation();
}

bool Shield::TakesCrash(PlayerHandle& player) {
  Shield* shield = player.gameObject().GetComponent<Shield>();
  // Nowhere known to put him: the crash stands, and the shield stays for later.
  if (!shield || !shield->known_ || !StorePowers::Use(StorePowers::kShield)) return false;
  if (engine::Rigidbody* rb = player.PlayerRb.get()) {
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    // As at the start of a stretch: held still until the next jump is pressed.
    rb->isKinematic = true;
  }
  player.gameObject().SetPositionAndRotation(shield->deckPosition_, shield->deckRotation_);
  course::SetBool(player.PlayerAnimator.get(), "jump", false);
  course::SetBool(player.PlayerAnimator.get(), "flip", false);
  course::ShowControls(player.JumpCanvas.get(), true);
  engine::Log::Info("Shield: the crash is taken; back on the last deck");
  return true;
}
