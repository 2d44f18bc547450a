#include "gameplay/course/ShieldSave.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "gameplay/course/CourseRules.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/StorePowers.h"
#include "physics/Rigidbody.h"

using TolvarInteractive::Ludora::GameController::StorePowers;

namespace course {

namespace {
// The deck the current stretch started from.
engine::GameObject* LastDeck(const PlayerHandle& player) {
  LUD_GameController* gc = player.ControllerIns.get();
  if (!gc) return nullptr;
  const LUD_GameController::LevelData* level =
      LUD_GameController::IsSurvivalMode() ? &gc->SurvivalLevel : gc->CurrentLevelData();
  return level ? level->PrimaryPlayer.SpawnPoint.get() : nullptr;
}
}  // namespace

bool ShieldTakesCrash(PlayerHandle& player) {
  engine::GameObject* deck = LastDeck(player);
  // Nowhere to put him: the crash stands, and the shield stays for later.
  if (!deck || !StorePowers::Use(StorePowers::kShield)) return false;
  engine::GameObject& soldier = player.gameObject();
  if (engine::Rigidbody* rb = player.PlayerRb.get()) {
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    // As at the start of a stretch: held still until the next jump is pressed.
    rb->isKinematic = true;
  }
  soldier.SetPositionAndRotation(deck->position(), deck->rotation());
  SetBool(player.PlayerAnimator.get(), "jump", false);
  SetBool(player.PlayerAnimator.get(), "flip", false);
  ShowControls(player.JumpCanvas.get(), true);
  engine::Log::Info("Shield: the crash is taken; back on the last deck");
  return true;
}

}  // namespace course
