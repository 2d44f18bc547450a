// Setting up and activating the level of the scene (or the survival level): its
// objectives' markers, items, the other levels' removal, objective counts and clock.
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Shared::GameState;

namespace {

// "{0:00}": at least two digits, the sign in front ("07", "-01", "123").
std::string TwoDigits(int value) {
  // Widened to long long before abs, because the magnitude of the lowest int does not fit in an
  // int.
  std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
  if (digits.size() < 2) digits.insert(0, "0");
  return value < 0 ? "-" + digits : digits;
}

void DestroyObject(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.get()) engine::Destroy(o);
}

}  // namespace

std::string LUD_GameController::FormatTime(int minutesValue, int secondsValue) {
  return TwoDigits(minutesValue) + ":" + TwoDigits(secondsValue);
}

// Needs currentLevel between 1 and the number of Levels: it counts from 1, so level 1 is
// Levels[0]. Missing objectives, instructions or rewards are only logged, and setup carries on.
void LUD_GameController::SetupCurrentLevel() {
  LevelData& level = Levels[currentLevel - 1];
  if (!level.Objectives.empty()) {
    int k = 1;
    for (auto& objective : level.Objectives) {
      // Every marker starts hidden; ActivateObjective later shows them one at a time.
      SetShown(objective.ObjectiveMarker, false);
      if (objective.Instruction.empty())
        engine::Log::Warning("Please write insctruction for Level->" + std::to_string(currentLevel) +
                             " Objective->" + std::to_string(k) + " in the inspector !");
      ++k;
    }
  } else {
    engine::Log::Error("No Objectives have been defined in the inspector !");
  }
  PlaceItems(level);
  if (level.EnableRewards && level.LevelRewards.empty())
    engine::Log::Error("No Rewards have been defined in the inspector !");
}

void LUD_GameController::ActivateCurrentLevel() {
  // The loop covers the current level too, so its spawn holder goes as well, while its own object
  // is the one that stays.
  for (size_t i = 0; i < Levels.size(); ++i) {
    LevelData& level = Levels[i];
    if (static_cast<int>(i) == currentLevel - 1)
      SetShown(level.LevelObject, true);
    else
      DestroyObject(level.LevelObject);
    // The holder of the spawn points has done its work once the characters are placed.
    if (engine::GameObject* spawn = level.PrimaryPlayer.SpawnPoint.get())
      if (engine::GameObject* holder = spawn->parent()) engine::Destroy(holder);
  }
  const LevelData& level = Levels[currentLevel - 1];
  // Must come before ActivateObjective: the briefing opens only while CompletedObjectives is 0,
  // and this call resets it.
  StartLevelCountsAndClock(level);
  if (!level.Objectives.empty()) ActivateObjective();
}

void LUD_GameController::ActivateSurvivalMode() {
  // With this off, CheckLevelStatus skips the reason panel when a survival run is lost.
  EnableReason = false;
  if (ui::Text* objectiveText = Interface.ObjectiveText.get())
    if (engine::GameObject* panel = objectiveText->gameObject().parent()) panel->SetActive(false);

  StartLevelCountsAndClock(SurvivalLevel);

  for (auto& level : Levels) DestroyObject(level.LevelObject);
  SetShown(SurvivalLevel.LevelObject, true);
  PlaceItems(SurvivalLevel);

  if (EnableSurvivalBriefing) {
    if (ui::Text* briefing = Interface.BriefingText.get()) briefing->text = SurvivalLevel.LevelBrief;
    SetShown(Interface.LevelBrief, true);
    engine::Time::SetTimeScale(0.00001f);
    // GameTimer returns early in this state, so the clock stands still while the briefing is open.
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
  }
}

// Shared by both modes. GameTimer counts down only while GameManager's Objectives is above 0, so a
// level without objectives shows its starting time and stays there.
void LUD_GameController::StartLevelCountsAndClock(const LevelData& level) {
  TotalObjectives = static_cast<int32_t>(level.Objectives.size());
  CompletedObjectives = 0;
  RemainingObjectives = TotalObjectives;
  GameManager::Instance().Objectives = TotalObjectives;

  // Set even when the timer is off: the reward share is worked out from LevelTime, which then
  // stays at the full limit and gives 100 percent.
  LevelTime = level.Minutes * 60 + level.Seconds;
  GameManager& gm = GameManager::Instance();
  // A continue starts the checkpoint's stretch again with the clock it had then; any other
  // start at a checkpoint (or of the level) is where that clock is taken.
  if (gm.ContinueStart && gm.FirstStartCheck)
    LevelTime = gm.CheckpointClock;
  else
    gm.CheckpointClock = LevelTime;
  // Used up by this start, so a later one takes its own clock unless LoadFromCheckpoint sets the
  // flag again.
  gm.ContinueStart = false;
  if (level.EnableTimer) {
    SetShown(Interface.GameTimer, true);
    // 125 seconds become 2 and 5, shown as "02:05".
    minutes = LevelTime / 60;
    seconds = LevelTime % 60;
    currentTime = FormatTime(minutes, seconds);
    if (ui::Text* timerText = Interface.TimerText.get()) timerText->text = currentTime;
    // LevelStatusVerified cancels the repeat by this same name, so the two strings must match.
    InvokeRepeating("GameTimer", [this] { GameTimer(); }, 0.0f, 1.0f);
  } else {
    SetShown(Interface.GameTimer, false);
  }
}

void LUD_GameController::PlaceItems(const LevelData& level) {
  for (const auto& item : level.Items) SetObjectPosition(item.Item.get(), item.SpawnPoint.get());
}
