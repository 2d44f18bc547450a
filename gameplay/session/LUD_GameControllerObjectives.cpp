// The level's objectives as the controller runs them, the clock's tick and the
// level-status check reached through GameManager.
#include "audio/LUD_SFXController.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::SoundType;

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
  ObjectiveMarkerCount = k + 1;
  if (EnableBriefing && CompletedObjectives == 0) {
    if (ui::Text* briefing = Interface.BriefingText.get()) briefing->text = level->LevelBrief;
    SetShown(Interface.LevelBrief, true);
    engine::Time::SetTimeScale(0.00001f);
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
  }
}

// The clock's tick and the outcome of the level are not part of this build yet: the
// clock is started and shown, but does not count down, and completions are not judged.
void LUD_GameController::GameTimer() {}
void LUD_GameController::CheckLevelStatus(int /*ReasonIndex*/) {}

void LUD_GameController::ButtonPressedSFX() {
  if (GameManager::Instance().IsSFXControllerAvailable())
    LUD_SFXController::Instance->PlaySingleSFX(SoundType::ButtonPressed);
}
