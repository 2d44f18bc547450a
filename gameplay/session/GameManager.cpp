/*
 * Keeps the session's state across scenes and passes gameplay reports on to the controller of the
 * loaded one. Completions and losses are first checked against the recorded state, then written to
 * it, and only then judged by the controller's CheckLevelStatus. The link to the controller must
 * be renewed by InitializeGC in each new scene; without it a report is logged as an error.
 */
#include "gameplay/session/GameManager.h"

#include <memory>
#include <string>

#include "audio/LUD_SFXController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "gameplay/session/LUD_GameController.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

namespace TolvarInteractive::Ludora::GameController {

namespace {

// The controller, or null with an error: level scripts may report before the scene
// has one.
LUD_GameController* Controller(GameManager& gm, const char* operation) {
  if (LUD_GameController* gc = gm.GC.get()) return gc;
  engine::Log::Error(std::string("GameManager.") + operation + ": no gameplay controller is loaded");
  return nullptr;
}

}  // namespace

GameManager& GameManager::Instance() { return engine::World::Get().State<GameManager>(); }

void GameManager::InitializeGame() {
  if (!GameInitialized) {
    SaveData::Instance() = std::make_shared<SaveData>();
    LUD_SaveLoad::LoadProgress();
    GameInitialized = true;
  }
  OnGameInitialized.Invoke();
}

void GameManager::InitializeGC() {
  // Cleared first, so that a missing world or tagged object leaves no controller from an earlier
  // scene behind.
  GC.reset();
  if (!engine::World::Current()) return;
  engine::GameObject* holder = engine::World::Get().FindWithTag("GameController");
  if (holder) GC = holder->GetComponent<LUD_GameController>();
}

void GameManager::ObjectiveComplete() {
  if (Objectives < 0) return;
  if (GC && GC->LevelEnded()) return;  // the level's outcome is settled
  // The count stops at zero, yet the controller is still asked to judge: with one objective open,
  // the first report takes it to 0 and a second leaves it there.
  if (Objectives > 0) --Objectives;
  if (auto* gc = Controller(*this, "ObjectiveComplete")) gc->CheckLevelStatus(0);
}

void GameManager::GameLoose(int reasonIndex) {
  if (CurrentGameState == GameState::GameLoose) {
    engine::Log::Warning("Game loose is being called multiple times !");
    return;
  }
  if (GC && GC->LevelEnded()) {
    // A crash after the win (the soldier toppling off the last deck) does not undo it.
    engine::Log::Info("The level has already ended; the loss is ignored");
    return;
  }
  // Set before the controller judges, so that it finds the loss recorded and a repeated call stops
  // at the first check above.
  CurrentGameState = GameState::GameLoose;
  if (auto* gc = Controller(*this, "GameLoose")) gc->CheckLevelStatus(reasonIndex);
}

void GameManager::SwitchPlayer(int index, bool active) {
  if (auto* gc = Controller(*this, "SwitchPlayer")) gc->SwitchPlayer(index, active);
}

bool GameManager::IsSFXControllerAvailable() const { return static_cast<bool>(LUD_SFXController::Instance()); }

}  // namespace TolvarInteractive::Ludora::GameController
