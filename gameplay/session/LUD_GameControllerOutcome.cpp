// The level clock and the end of a level: the panels, the rewards and the unlocked level.
#include <string>

#include "audio/LUD_SFXController.h"
#include "core/Saturating.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "mediation/AdsManager.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"
#include "ui/Text.h"

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::IsShown;
using TolvarInteractive::Ludora::GameController::SetShown;
using TolvarInteractive::Shared::CurrencyTypes;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::SoundType;
using TolvarInteractive::Vantrel::AdsManager;

namespace {
// The scene behind the end-of-level panels almost stops; a scene change restores 1.
constexpr float kFinishedTimeScale = 0.001f;
constexpr int kCountDownFrom = 15;
}  // namespace

bool LUD_GameController::IsSurvivalMode() {
  return GameManager::Instance().CurrentGameMode != GameMode::LevelMode;
}

const LUD_GameController::LevelData* LUD_GameController::ClockLevel() {
  if (GameManager::Instance().CurrentGameMode == GameMode::SurvivalMode) return &SurvivalLevel;
  return CurrentLevelData();
}

void LUD_GameController::GameTimer() {
  GameManager& gm = GameManager::Instance();
  if (gm.CurrentGameState == GameState::GamePaused) return;
  const bool running = gm.CurrentGameState != GameState::GameLoose && gm.Objectives > 0;
  if (LevelTime >= 0 && running) --LevelTime;

  // Integer division and remainder keep the sign of LevelTime ("00:-01").
  minutes = LevelTime / 60;
  seconds = LevelTime % 60;
  currentTime = FormatTime(minutes, seconds);
  ui::Text* timerText = Interface.TimerText.get();
  if (timerText) timerText->text = currentTime;

  if (LevelTime == 0 && running) {
    // Running out of time ends the current survival round, but loses a level.
    if (gm.CurrentGameMode == GameMode::SurvivalMode)
      gm.ObjectiveComplete();
    else if (gm.CurrentGameMode == GameMode::LevelMode)
      gm.GameLoose(0);
  }

  if (LevelTime >= 1 && LevelTime <= kCountDownFrom) {
    if (timerText) timerText->color = engine::Color(1, 0, 0, 1);
    if (gm.IsSFXControllerAvailable()) LUD_SFXController::Instance()->PlaySingleSFX(SoundType::CountDown);
  }
}

engine::Routine LUD_GameController::LevelStatusVerified() {
  CancelInvoke("GameTimer");
  GameManager& gm = GameManager::Instance();
  PlacementNames placement;
  if (gm.CurrentGameState == GameState::GameLoose) {
    co_await engine::WaitForSeconds(GameLooseDelay);
    SetShown(Interface.LevelFailed, true);
    SetShown(ContinueButton, CanContinueFromCheckpoint());
    if (!gm.ReplayRun) AdsManager::LevelFailedEvent(currentLevel);
    placement = PlacementNames::LevelFailed;
  } else {
    UpdateLevel();
    co_await engine::WaitForSeconds(GameWinDelay);
    SetShown(currentLevel == PlayableLevels ? Interface.GameComplete : Interface.LevelComplete, true);
    if (!gm.ReplayRun) AdsManager::LevelCompletedEvent(currentLevel);
    placement = PlacementNames::LevelComplete;
  }
  if (!gm.ReplayRun) AdsManager::ShowAds(placement);

  // The state is read again: a loss may have followed a win during the delay.
  if (gm.CurrentGameMode == GameMode::LevelMode) {
    const LevelData* level = CurrentLevelData();
    const bool rewarded = level && level->EnableRewards && gm.CurrentGameState != GameState::GameLoose;
    SetShown(Interface.RewardsPanel, rewarded);
  } else {
    // A survival run always ends on the summary, lost or not.
    SetShown(Interface.GameComplete, true);
    SetShown(Interface.LevelComplete, false);
    SetShown(Interface.RewardsPanel, SurvivalLevel.EnableRewards);
  }

  co_await engine::WaitForSeconds(0.5);
  // Never almost stopped with nothing on screen to leave by.
  if (!EndPanelShown()) {
    engine::Log::Warning("No end-of-level panel is shown; the game is not slowed");
    co_return;
  }
  engine::Time::SetTimeScale(kFinishedTimeScale);
}

bool LUD_GameController::EndPanelShown() const {
  return IsShown(Interface.LevelFailed) ||
         IsShown(Interface.LevelComplete) ||
         IsShown(Interface.GameComplete);
}

GameState LUD_GameController::PlayState() const {
  return endLost_ ? GameState::GameLoose : GameState::GameResumed;
}

void LUD_GameController::UpdateLevel() {
  if (GameManager::Instance().ReplayRun) return;  // a replay unlocks and saves nothing
  SaveData& save = *SaveData::Instance();
  if (currentLevel == save.Level) ++save.Level;
  // The rewards were added in memory just before; this write stores them too.
  LUD_SaveLoad::SaveProgress();
}

void LUD_GameController::GiveRewards() {
  const LevelData* level = CurrentLevelData();
  if (!level || level->LevelRewards.empty()) {
    engine::Log::Error("No rewards have been defined in the inspector !");
    return;
  }
  for (size_t i = 0; i < level->LevelRewards.size(); ++i) {
    const int amount = CalculateRewardAmount(static_cast<int>(i));
    Rewardamount = amount;
    if (i < Interface.RewardsText.size())
      if (ui::Text* text = Interface.RewardsText[i].get()) text->text = std::to_string(amount);
    const CurrencyTypes type = level->LevelRewards[i].RewardType;
    SaveRewards(type, amount);
    engine::Log::Info("Reward # " + std::to_string(i) + "-> " + std::to_string(amount) + " " +
                      std::string(engine::ToName(type)));
  }
  GiveSkillBonus();
}

int LUD_GameController::CalculateRewardAmount(int index) {
  const LevelData* level = CurrentLevelData();
  if (!level || index < 0 || index >= static_cast<int>(level->LevelRewards.size())) return reward;
  // The share of the clock's limit still left, against the limit of the clock that ran.
  const LevelData* clock = ClockLevel();
  const int limit = clock ? clock->Minutes * 60 + clock->Seconds : 0;
  TimePerct = limit == 0 ? 100.0f : 100.0f * static_cast<float>(LevelTime) / static_cast<float>(limit);
  // Bounds are inclusive; the last matching condition wins; none keeps the last amount.
  for (const auto& condition : level->LevelRewards[index].RewardConditions)
    if (condition.MinMaxTime.x <= TimePerct && TimePerct <= condition.MinMaxTime.y) reward = condition.RewardAmount;
  return reward;
}

void LUD_GameController::SaveRewards(CurrencyTypes RewardType, int rewardAmount) {
  if (GameManager::Instance().ReplayRun) return;  // the try's rewards were given when it was played
  if (RewardType == CurrencyTypes::Coins)
    SaveData::Instance()->Coins = TolvarInteractive::Shared::SaturatingAdd(SaveData::Instance()->Coins, rewardAmount);
}
