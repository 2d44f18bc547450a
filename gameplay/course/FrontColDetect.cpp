/*
 * Launches a character tagged "Player" after a delay: entering the trigger starts a coroutine,
 * leaving it stops that coroutine and rearms the pad. ForceJumpCheck tells the coroutine that the
 * character is still inside, while OneTimeCheck keeps further enter events from starting a second
 * launch before an exit.
 */
#include "gameplay/course/FrontColDetect.h"

#include "core/Enums.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;

void FrontColDetect::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& character = other.gameObject();
  if (!character.CompareTag("Player")) return;
  ForceJumpCheck = true;
  PlayerRef = &character;
  if (!OneTimeCheck) return;
  OneTimeCheck = false;
  pending_ = StartCoroutine(PadSequence());
}

void FrontColDetect::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  OneTimeCheck = true;
  ForceJumpCheck = false;
  StopCoroutine(pending_);
  pending_ = {};
}

engine::Routine FrontColDetect::PadSequence() {
  co_await engine::WaitForSeconds(0.3);
  // Tested after the wait, so a state other than GameResumed at that moment cancels the launch.
  if (GameManager::Instance().CurrentGameState != GameState::GameResumed || !ForceJumpCheck) co_return;
  if (engine::GameObject* character = PlayerRef.get())
    if (auto* rb = character->GetComponent<engine::Rigidbody>()) rb->AddForce({0, 18, 0}, engine::ForceMode::Impulse);
}
