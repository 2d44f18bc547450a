// The session record: current level and character, open objectives, state of play, the
// scene to load next and the checkpoint counters. It outlives scene changes; the current
// world holds it (GameManager::Instance() makes it on first use) and drops it at its end.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class LUD_GameController;

namespace TolvarInteractive::Ludora::GameController {

using Shared::GameMode;
using Shared::GameState;
using Shared::Scenes;

class GameManager {
 public:
  engine::Event<> OnGameInitialized;
  bool GameInitialized = false;
  bool FirstLaunch = true;
  int32_t CurrentLevel = 1;
  int32_t CurrentPlayer = 1;
  int32_t Objectives = 0;
  Scenes NextSceneToLoad = Scenes::SplashScreen;
  GameState CurrentGameState = GameState::None;
  int32_t ExtraSpawnCount = 0;
  bool FirstStartCheck = false;
  int32_t BackGroundValue = 0;
  engine::Ref<LUD_GameController> GC;
  Scenes SessionStartScene = Scenes::GamePlay;
  GameMode CurrentGameMode = GameMode::LevelMode;
  // Beyond the session record's own fields: the gameplay scene is being reloaded by a
  // quick retry (LUD_GameController::QuickRetry), so its briefing stays closed.
  bool QuickRetryStart = false;
  // Continuing a lost level at its last checkpoint: how many continues this try of the
  // level has used (a retry or another level starts a new try), the scene now starts as
  // such a continue, and the clock the checkpoint's stretch started with.
  int32_t ContinuesUsed = 0;
  bool ContinueStart = false;
  int32_t CheckpointClock = 0;
  // A recorded try is being played again: it earns, saves and reports nothing.
  bool ReplayRun = false;

  static GameManager& Instance();

  // First call in the world: a fresh SaveData becomes current and the save file is
  // loaded into it. Every call then notifies OnGameInitialized.
  void InitializeGame();
  // GC <- the controller on the object tagged "GameController".
  void InitializeGC();
  void ObjectiveComplete();
  void GameLoose(int reasonIndex);
  void PauseTimer() { CurrentGameState = GameState::GamePaused; }
  void ResumeTimer() { CurrentGameState = GameState::GameResumed; }
  void SwitchPlayer(int index, bool active);
  bool IsSFXControllerAvailable() const;
};

}  // namespace TolvarInteractive::Ludora::GameController
