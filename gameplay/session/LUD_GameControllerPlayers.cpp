// The characters of the gameplay scene: hiding them at setup, placing them at their
// spawn points (or at the next checkpoint on a restart) and switching the active one.
#include "engine/Log.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::PlayerSpawn;
using TolvarInteractive::Ludora::GameController::SetControlsShown;
using TolvarInteractive::Ludora::GameController::SetShown;

// DeactivateOnStart governs only the character objects; the control groups are hidden either way,
// and SwitchControls later shows the one that belongs to currentPlayer.
void LUD_GameController::InitializePlayers() {
  if (Players.empty()) {
    engine::Log::Error("No Players have been assigned in the inspector !");
    return;
  }
  for (auto& player : Players) {
    if (DeactivateOnStart) SetShown(player.PlayerObject, false);
    SetControlsShown(player.PlayerControls, false);
  }
}

// Two bases meet here: currentPlayer and currentLevel count from 1, PlayerIndex from 0. The
// primary's PlayerIndex only decides whether a primary is placed; the character moved is the one
// currentPlayer selects, so currentPlayer 2 moves Players[1].
void LUD_GameController::SpawnPlayers() {
  const int n = static_cast<int>(Players.size());
  if (n == 0) return;
  if (currentPlayer > n || currentPlayer < 1) {
    engine::Log::Error("Player->" + std::to_string(currentPlayer) + " has not been assigned in the inspector !");
    return;
  }
  GameManager& gm = GameManager::Instance();
  const bool survival = gm.CurrentGameMode == GameMode::SurvivalMode;
  // currentLevel must lie between 1 and the size of Levels, in survival mode too. The reference is
  // not const because a checkpoint restart writes its spawn point into this entry.
  LevelData& level = Levels[currentLevel - 1];

  const int primaryIndex = level.PrimaryPlayer.PlayerIndex;
  if (primaryIndex >= 0 && primaryIndex < n) {
    engine::GameObject* character = Players[currentPlayer - 1].PlayerObject.get();
    if (survival) {
      SetObjectPosition(character, SurvivalLevel.PrimaryPlayer.SpawnPoint.get());
    } else {
      if (gm.FirstStartCheck) {
        // A restart at a checkpoint: the checkpoint becomes this scene's spawn point.
        auto& checkpoints = level.PrimaryPlayer.ExtraSpawns;
        if (gm.ExtraSpawnCount >= 0 && gm.ExtraSpawnCount < static_cast<int>(checkpoints.size())) {
          level.PrimaryPlayer.SpawnPoint = checkpoints[gm.ExtraSpawnCount];
          // Advanced after use, so the next hop takes the next checkpoint. With two checkpoints
          // the hops use 0 and 1, the count reaches 2, and LoadThisLevel then completes the
          // objective instead of hopping.
          ++gm.ExtraSpawnCount;
        } else {
          engine::Log::Error("Checkpoint->" + std::to_string(gm.ExtraSpawnCount) + " of Level->" +
                             std::to_string(currentLevel) + " does not exist !");
        }
      }
      SetObjectPosition(character, level.PrimaryPlayer.SpawnPoint.get());
    }
    // Placing comes first, so a character hidden at setup appears already at its spawn point.
    SwitchPlayer(currentPlayer, true);
  }

  const LevelData& secondarySource = survival ? SurvivalLevel : level;
  if (!secondarySource.EnableSecondaryPlayers) return;
  if (secondarySource.SecondaryPlayers.empty()) {
    engine::Log::Warning("You have not specified any secondary players for Level->" + std::to_string(currentLevel));
    return;
  }
  for (const PlayerSpawn& spawn : secondarySource.SecondaryPlayers) {
    const int index = spawn.PlayerIndex;
    // Moving the primary's own index again could pull the character just placed to a second spawn
    // point, so such an entry is logged and skipped.
    if (index == secondarySource.PrimaryPlayer.PlayerIndex) {
      engine::Log::Error("Secondary player at Index->" + std::to_string(index) + " already specified as primary !");
    } else if (index < 0 || index >= n) {
      engine::Log::Error("Player at Index->" + std::to_string(index) + " has not been assigned in the inspector !");
    } else {
      SetObjectPosition(Players[index].PlayerObject.get(), spawn.SpawnPoint.get());
    }
  }
}

// PlayerIndex counts from 1. SwitchControls reads currentPlayer rather than this argument, so
// currentPlayer must already hold the new number for the controls to follow.
void LUD_GameController::SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer) {
  if (PlayerIndex < 1 || PlayerIndex > static_cast<int>(Players.size())) {
    engine::Log::Error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
    return;
  }
  // Hiding has to come first: the old MainPlayer may be the very character the next two calls show
  // again.
  if (MainPlayer && DisableCurrentPlayer) MainPlayer->SetActive(false);
  SwitchControls();
  ActivatePlayer(PlayerIndex);
}

void LUD_GameController::ActivatePlayer(int PlayerIndex) {
  if (PlayerIndex < 1 || PlayerIndex > static_cast<int>(Players.size())) return;
  MainPlayer = Players[PlayerIndex - 1].PlayerObject;
  SetShown(MainPlayer, true);
}

void LUD_GameController::DeactivatePlayer(int /*PlayerIndex*/, bool isActive) {
  if (isActive) SetShown(MainPlayer, false);
}

// The groups are all hidden before one is shown, so the previous character's controls do not stay
// up; a currentPlayer out of range leaves them all hidden.
void LUD_GameController::SwitchControls() {
  for (auto& player : Players) SetControlsShown(player.PlayerControls, false);
  if (currentPlayer < 1 || currentPlayer > static_cast<int>(Players.size())) return;
  PlayerAttributes& current = Players[currentPlayer - 1];
  SetShown(current.PlayerObject, true);
  SetControlsShown(current.PlayerControls, true);
}

// Object takes the spawn point's rotation as well as its place; if either is missing, nothing
// moves.
void LUD_GameController::SetObjectPosition(engine::GameObject* Object, engine::GameObject* Position) {
  if (!Object || !Position) {
    engine::Log::Error(std::string("Cannot place ") + (Object ? "'" + Object->name() + "'" : "a missing object") +
                       (Position ? "" : ": its spawn point is missing"));
    return;
  }
  Object->SetPositionAndRotation(Position->position(), Position->rotation());
}
