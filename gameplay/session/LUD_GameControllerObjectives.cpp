// The level's objectives as the controller runs them, and the judgement reached through
// GameManager after every completion and for a loss.
#include <string>

#include "audio/LUD_SFXController.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "ui/Image.h"
#include "ui/Text.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::SoundType;

// ObjectiveMarkerCount is the index of the next objective to show, and ObjectiveInstruction moves
// it on. With three objectives, the first call shows marker 0, the second hides 0 and shows 1, and
// the fourth finds the count at 3, hides marker 2 and returns.
void LUD_GameController::ActivateObjective() {
  LevelData* level = CurrentLevelData();
  if (!level) return;
  const int k = ObjectiveMarkerCount;
  const int count = static_cast<int>(level->Objectives.size());
  if (k > 0 && k - 1 < count) SetShown(level->Objectives[k - 1].ObjectiveMarker, false);
  if (k < 0 || k >= count) return;
  SetShown(level->Objectives[k].ObjectiveMarker, true);
  ObjectiveInstruction();
}

void LUD_GameController::ObjectiveInstruction() {
  LevelData* level = CurrentLevelData();
  if (!level) return;
  const int k = ObjectiveMarkerCount;
  if (k < 0 || k >= static_cast<int>(level->Objectives.size())) return;
  if (ui::Text* text = Interface.ObjectiveText.get()) text->text = level->Objectives[k].Instruction;
  // Each call that gets this far steps to the next objective, so calling this just to refresh the
  // text would skip one.
  ObjectiveMarkerCount = k + 1;
  // Only the first objective opens the briefing; by the time CheckLevelStatus activates a later
  // one, at least one has been counted as completed.
  if (EnableBriefing && CompletedObjectives == 0) {
    if (ui::Text* briefing = Interface.BriefingText.get()) briefing->text = level->LevelBrief;
    SetShown(Interface.LevelBrief, true);
    engine::Time::SetTimeScale(0.00001f);
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
  }
}

// Runs the finished objective's actions, then either moves on to the next objective or starts the
// end of the level. ReasonIndex matters only for a loss.
void LUD_GameController::CheckLevelStatus(int ReasonIndex) {
  GameManager& gm = GameManager::Instance();
  if (endBegun_) {
    // A second end sequence would stretch under the first one's near freeze and never show.
    engine::Log::Warning("The level has already ended; a later outcome is ignored");
    return;
  }
  LevelData* level = CurrentLevelData();
  const bool hasObjectives = level && !level->Objectives.empty();

  // The objective in hand counts as done, a loss included: its actions still run.
  if (CompletedObjectives != TotalObjectives) {
    // Taken before the count goes up, so a completion raised from inside the actions works on the
    // following objective, not this one again.
    const int index = CompletedObjectives;
    ++CompletedObjectives;
    if (level && index >= 0 && index < static_cast<int>(level->Objectives.size())) {
      // A copy: the actions may reach back into this controller (another completion).
      const engine::ActionList actions = level->Objectives[index].OnObjectiveComplete;
      actions.Invoke();
    }
  }

  SoundType sound;
  // Tested before the objective count, so a loss stays a loss even when no objectives remain.
  if (gm.CurrentGameState == GameState::GameLoose) {
    if (EnableReason) SetGameOverReason(ReasonIndex);
    sound = SoundType::LevelFailed;
  } else if (gm.Objectives > 0) {
    RemainingObjectives = gm.Objectives;
    if (hasObjectives)
      ActivateObjective();
    else
      engine::Log::Warning("No Objectives have been defined in the inspector !");
    return;
  } else if (gm.Objectives == 0) {
    RemainingObjectives = 0;
    // Hides the last objective's marker.
    if (hasObjectives)
      ActivateObjective();
    else
      engine::Log::Warning("No Objectives have been defined in the inspector !");
    // Paid before the end sequence starts, because UpdateLevel there writes the save file that
    // stores these coins.
    if (level && level->EnableRewards) GiveRewards();
    sound = SoundType::LevelComplete;
  } else {
    return;
  }

  if (gm.IsSFXControllerAvailable()) {
    LUD_SFXController::Instance()->StopMusicLoop();
    LUD_SFXController::Instance()->PlaySingleSFX(sound);
  }
  endBegun_ = true;
  // Kept apart from CurrentGameState, which pause and settings overwrite; PlayState uses it to
  // restore the outcome when they close.
  endLost_ = gm.CurrentGameState == GameState::GameLoose;
  StartCoroutine(LevelStatusVerified());
}

// An index outside Reasons is logged and leaves the panel as it was. GameTimer passes 0 when a
// level runs out of time, so the first entry has to suit that case.
void LUD_GameController::SetGameOverReason(int reasonIndex) {
  if (Reasons.empty() || reasonIndex < 0 || reasonIndex >= static_cast<int>(Reasons.size())) {
    engine::Log::Error("Game over reason for index " + std::to_string(reasonIndex) + " does not exist !");
    return;
  }
  const GameOverReason& reason = Reasons[reasonIndex];
  if (ui::Image* icon = Interface.ReasonIcon.get()) icon->sprite = reason.Icon;
  if (ui::Text* text = Interface.ReasonText.get()) text->text = reason.Reason;
  SetShown(Interface.ReasonPanel, true);
}

void LUD_GameController::ButtonPressedSFX() {
  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
}
