/*
 * Sets up the gameplay scene: it resets what the last scene left behind, chooses the level and
 * character, places them and starts the mode in play. The choice comes from the controller's own
 * fields or from the session record, depending on the scene the session started in. Later steps
 * index Levels by the number InitializeLevel has corrected, so that step must succeed first. The
 * briefing is dealt with last, once the level is running.
 */
#include "gameplay/session/LUD_GameController.h"

#include <algorithm>

#include "core/LUDSettings.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/SceneObjects.h"
#include "mediation/AdsManager.h"
#include "persistence/BestRecords.h"
#include "sound/AudioSystem.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Vantrel::AdsManager;

void LUD_GameController::Awake() { AdsManager::HideBanner(); }

void LUD_GameController::Start() {
  ShowBackGround();
  GameManager& gm = GameManager::Instance();
  gm.InitializeGame();
  gm.InitializeGC();
  InitializeScene();
  // With no levels defined, the rest of the setup is skipped, including the load report and the
  // briefing.
  if (!InitializeLevel()) return;
  InitializePlayers();
  SpawnPlayers();
  // Only a session begun in the gameplay scene takes its mode from this controller; otherwise the
  // recorded mode stands.
  if (gm.SessionStartScene == Scenes::GamePlay) gm.CurrentGameMode = ModeType;
  if (gm.CurrentGameMode == GameMode::SurvivalMode) {
    ActivateSurvivalMode();
  } else if (gm.CurrentGameMode == GameMode::LevelMode) {
    SetupCurrentLevel();
    ActivateCurrentLevel();
    // The won panel shows the best figures; read them while the scene loads, not on that frame.
    TolvarInteractive::Ludora::BestRecords::Instance();
  }
  if (!gm.ReplayRun) {
    AdsManager::SceneLoadEvent(std::string(engine::ToName(CurrentScene)));
    // A checkpoint hop reloads the scene within the same attempt; only a fresh start counts.
    if (gm.CurrentGameMode == GameMode::LevelMode && !gm.FirstStartCheck) AdsManager::LevelStartedEvent(currentLevel);
  }
  // The briefing stays open only on the first start of the briefed levels (and not after a
  // quick retry: the player has read it).
  const bool quickRetry = gm.QuickRetryStart;
  // The flag is used up by this start, so a later ordinary load can show the briefing again.
  gm.QuickRetryStart = false;
  if (gm.FirstStartCheck) HideLevelBrief();
  // Level 1 counts as briefed even when BriefedLevels is 0. With BriefedLevels at 2, level 2 keeps
  // its briefing on a fresh start and level 3 closes it.
  if (currentLevel > std::max(1, BriefedLevels)) HideLevelBrief();
  else if (quickRetry && !gm.FirstStartCheck) HideLevelBrief();
}

void LUD_GameController::ShowBackGround() {
  int index = GameManager::Instance().BackGroundValue;
  // The index counts from 0: three backgrounds accept 0 to 2. An empty list is accepted silently,
  // as a scene may have none.
  if (index < 0 || index >= static_cast<int>(BackGrounds.size())) {
    if (!BackGrounds.empty())
      engine::Log::Error("Background->" + std::to_string(index) + " has not been assigned in the inspector !");
    return;
  }
  SetShown(BackGrounds[index], true);
}

void LUD_GameController::InitializeScene() {
  engine::Time::SetTimeScale(1.0f);
  AdsManager::HideBanner();
  // The session record outlives the scene. A GameLoose state kept from the last try would make
  // GameManager::GameLoose ignore the next loss as a repeat.
  GameManager::Instance().CurrentGameState = GameState::None;
  CurrentScene = Scenes::GamePlay;
  PlayableLevels = LUDSettings::GetPlayableLevels();
  FadeDuration = 0.5f;
  sound::AudioListener::SetPause(false);
  for (auto* panel : {&Interface.PauseScreen, &Interface.LevelBrief, &Interface.LevelFailed,
                      &Interface.LevelComplete, &Interface.GameComplete, &Interface.RewardsPanel,
                      &Interface.GameTimer, &Interface.ReasonPanel})
    SetShown(*panel, false);
}

bool LUD_GameController::InitializeLevel() {
  DebugStartPlayer = false;
  if (Levels.empty()) {
    engine::Log::Error("You have not defined any levels in the editor!");
    return false;
  }
  // Every level starts hidden, whatever the scene file shows, so that only the one activated later
  // is seen.
  for (auto& level : Levels) SetShown(level.LevelObject, false);
  SetShown(SurvivalLevel.LevelObject, false);

  GameManager& gm = GameManager::Instance();
  const bool fromGamePlay = gm.SessionStartScene == Scenes::GamePlay;
  int level = fromGamePlay ? StartLevel : gm.CurrentLevel;
  const int count = static_cast<int>(Levels.size());
  // Levels count from 1. With five defined, a request for 7 plays level 5 and a request for 0
  // plays level 1.
  if (level < 1 || level > count) {
    int used = level < 1 ? 1 : count;
    engine::Log::Error("Level->" + std::to_string(level) + " has not been defined in the editor, playing Level->" +
                       std::to_string(used) + " !");
    level = used;
  }
  currentLevel = level;
  if (gm.SessionStartScene == Scenes::PlayerSelection)
    currentPlayer = gm.CurrentPlayer;
  else
    currentPlayer = Levels[currentLevel - 1].PrimaryPlayer.PlayerIndex + 1;

  // Writes the corrected number back, so the session record and this controller agree on the level
  // being played.
  gm.CurrentLevel = currentLevel;
  StartLevel = currentLevel;
  StartPlayer = currentPlayer;
  return true;
}

void LUD_GameController::HideLevelBrief() {
  engine::Time::SetTimeScale(1.0f);
  ButtonPressedSFX();
  // PlayState decides the state to return to, since a lost try must not become playable by closing
  // a panel.
  GameManager::Instance().CurrentGameState = PlayState();
  SetShown(Interface.LevelBrief, false);
}

LUD_GameController::LevelData* LUD_GameController::CurrentLevelData() {
  if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size())) return nullptr;
  // Points into Levels itself, so the pointer must not be kept across a change to that list's
  // size.
  return &Levels[currentLevel - 1];
}
