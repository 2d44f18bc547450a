// The coins a won level pays for skill, beside the time rewards: its stars and its flips.
#include <string>

#include "core/Saturating.h"
#include "engine/Log.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelRun.h"
#include "gameplay/session/LevelSummary.h"
#include "gameplay/session/SkillBonus.h"
#include "persistence/SaveData.h"

using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::GameController::SkillBonus;
using TolvarInteractive::Ludora::GameController::SkillPayoff;
using TolvarInteractive::Ludora::GameController::StarRules;

void LUD_GameController::GiveSkillBonus() {
  if (IsSurvivalMode()) return;
  // The panel that shows the stars holds their rules and the bonus values; a screen
  // without one shows no stars and pays none.
  engine::GameObject* panel = Interface.LevelComplete.get();
  const LevelSummary* summary = panel ? panel->GetComponent<LevelSummary>() : nullptr;
  if (!summary) return;
  const StarRules& rules = summary->Rules;
  const SkillBonus& bonus = summary->Bonus;

  const LevelRun& run = LevelRun::Current();
  const LevelData* level = CurrentLevelData();
  const int limit = level && level->EnableTimer ? level->Minutes * 60 + level->Seconds : 0;
  SkillPayoff payoff;
  payoff.Level = currentLevel;
  payoff.Stars = rules.Stars(LevelTime, limit, run.Falls, run.PerfectLandings, run.Landings);
  payoff.StarCoins = bonus.StarCoins(payoff.Stars);
  payoff.FlipCoins = bonus.FlipCoins(run.Flips);
  SkillPayoff::Last() = payoff;

  // In memory, as the time rewards: the level's unlock writes the save file just after.
  SaveRewards(TolvarInteractive::Shared::CurrencyTypes::Coins, payoff.StarCoins);
  SaveRewards(TolvarInteractive::Shared::CurrencyTypes::Coins, payoff.FlipCoins);
  engine::Log::Info("Star bonus -> " + std::to_string(payoff.StarCoins) + " Coins for " +
                    std::to_string(payoff.Stars) + " stars");
  engine::Log::Info("Flip bonus -> " + std::to_string(payoff.FlipCoins) + " Coins for " + std::to_string(run.Flips) +
                    " flips");
}
