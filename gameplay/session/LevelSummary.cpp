/*
 * Turns a finished run into the end-of-level display in two stages. OnEnable calls Settle, which
 * works out the stars, records the result, fills the texts and stores the start time in since_.
 * Update then animates from that time: stars light first, then the coin and bonus amounts count
 * up, until since_ goes back to -1. Settle reads the controller, LevelRun and the last
 * SkillPayoff, so these must hold the win's figures before the panel is enabled.
 */
#include "gameplay/session/LevelSummary.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelRun.h"
#include "persistence/BestRecords.h"

using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::GameController::SkillPayoff;
using TolvarInteractive::Shared::GameState;

namespace {

void SetText(const engine::Ref<ui::Text>& text, const std::string& value) {
  // Writes only on a change, as Update comes here every frame of the count, often with the same
  // text.
  if (ui::Text* t = text.get(); t && t->text != value) t->text = value;
}

}  // namespace

std::string LevelSummary::Fill(std::string format, const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [key, value] : values) {
    const std::string mark = "{" + key + "}";
    // The search goes on after the inserted value, so a value that holds its own mark cannot loop
    // forever; a key missing from the format changes nothing.
    for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + value.size()))
      format.replace(at, mark.size(), value);
  }
  return format;
}

std::vector<std::string> LevelSummary::MissedReasons(int secondsLeft, int limitSeconds, int falls,
                                                    int perfectLandings, int landings) const {
  const StarRules::Missed m = Rules.MissedOnes(secondsLeft, limitSeconds, falls, perfectLandings, landings);
  std::vector<std::string> out;
  if (m.time)
    out.push_back(Fill(MissedTimeFormat, {{"need", std::to_string(Rules.SecondsToLeave(limitSeconds))},
                                          {"left", std::to_string(std::max(secondsLeft, 0))}}));
  if (m.steady)
    out.push_back(Fill(Rules.MostFalls <= 0 ? MissedFallsFormat : MissedSomeFallsFormat,
                       {{"most", std::to_string(Rules.MostFalls)},
                        {"falls", std::to_string(falls) + (falls == 1 ? " fall" : " falls")}}));
  if (m.clean) {
    // Compared with a tolerance because the share is a float; 0.5 takes the fixed wording, while
    // 0.4 prints as 40%.
    const bool half = std::fabs(Rules.PerfectShare - 0.5f) < 1e-4f;
    out.push_back(Fill(half ? MissedPerfectFormat : MissedSharePerfectFormat,
                       {{"share", std::to_string(static_cast<int>(std::lround(Rules.PerfectShare * 100)))},
                        {"perfect", std::to_string(perfectLandings)},
                        {"landings", std::to_string(landings)}}));
  }
  // Finishing alone is worth a star: never more reasons than grey stars.
  const int stars = Rules.Stars(secondsLeft, limitSeconds, falls, perfectLandings, landings);
  // With all three missed, Stars still returns 1, so the list is cut from 3 to 2 and the landings
  // reason, added last, is dropped.
  if (out.size() > static_cast<size_t>(3 - stars)) out.resize(static_cast<size_t>(3 - stars));
  return out;
}

void LevelSummary::OnEnable() {
  // Shown again in the same scene (it is not): the figures stand as they were.
  if (!settled_) Settle();
}

void LevelSummary::Settle() {
  GameManager& gm = GameManager::Instance();
  LUD_GameController* gc = gm.GC.get();
  // Leaves settled_ false and since_ at -1, so Update stays idle and the next enable tries again.
  if (!gc || LUD_GameController::IsSurvivalMode() || gm.CurrentGameState == GameState::GameLoose) return;
  settled_ = true;
  LevelRun& run = LevelRun::Current();
  // From here the next Begin of this level that is not a checkpoint restart is a fresh start and
  // drops the falls.
  run.Win();
  const LUD_GameController::LevelData* level = gc->CurrentLevelData();
  // 1 minute 30 gives 90; 0 stands for no clock, and the time star is then not missed.
  const int limit = level && level->EnableTimer ? level->Minutes * 60 + level->Seconds : 0;
  stars_ = Rules.Stars(gc->LevelTime, limit, run.Falls, run.PerfectLandings, run.Landings);
  std::string missed;
  for (const std::string& line : MissedReasons(gc->LevelTime, limit, run.Falls, run.PerfectLandings, run.Landings))
    missed += (missed.empty() ? "" : "\n") + line;
  SetText(Missed, missed);

  BestRecords& records = BestRecords::Instance();
  // A replay's win was recorded when it was played.
  const bool better = !gm.ReplayRun && records.Record(gc->currentLevel, stars_, run.Flips);
  const auto best = records.Best(gc->currentLevel);

  SetText(LevelName, Fill(LevelNameFormat, {{"n", std::to_string(gc->currentLevel)},
                                            {"of", std::to_string(gc->PlayableLevels)}}));
  SetText(Figures, Fill(FiguresFormat, {{"flips", std::to_string(run.Flips)},
                                        {"perfect", std::to_string(run.PerfectLandings)},
                                        {"landings", std::to_string(run.Landings)}}));
  SetText(Best, Fill(better ? NewBestFormat : BestFormat,
                     {{"stars", std::to_string(best.Stars)}, {"flips", std::to_string(best.Flips)}}));
  for (auto& star : Stars)
    if (ui::Text* t = star.get()) t->color = MissedColor;
  starsShown_ = 0;

  // The amount the rewards panel shows; it starts again from 0.
  coins_ = -1;
  // The label itself supplies the amount, so it must be written before Settle runs. Only a whole
  // positive number counts: "120" is taken and set to 0, while "+120" leaves the text alone and
  // coins_ at -1.
  if (ui::Text* t = Coins.get()) {
    int amount = 0;
    const auto [end, ec] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), amount);
    if (ec == std::errc() && end == t->text.data() + t->text.size() && amount > 0) {
      coins_ = amount;
      t->text = "0";
    }
  }
  shownCoins_ = 0;

  // The controller paid the skill bonus with the rewards (only a level that gives some).
  const SkillPayoff& payoff = SkillPayoff::Last();
  // The payoff outlives a level, so its level number is compared to keep an earlier level's bonus
  // off this panel.
  bonusShown_ = payoff.Level == gc->currentLevel && level && level->EnableRewards;
  bonusStars_ = payoff.Stars;
  starCoins_ = payoff.StarCoins;
  flipCoins_ = payoff.FlipCoins;
  flips_ = run.Flips;
  for (const auto* line : {&StarBonusLine, &FlipBonusLine})
    if (ui::Text* t = line->get()) t->gameObject().SetActive(bonusShown_);
  ShowBonusLines(0);
  since_ = engine::Time::unscaledTime();
}

void LevelSummary::ShowBonusLines(float share) {
  if (!bonusShown_) return;
  auto part = [share](int amount) { return std::to_string(std::lround(static_cast<float>(amount) * share)); };
  auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); };
  SetText(StarBonusLine,
          Fill(StarBonusFormat, {{"stars", count(bonusStars_, " star", " stars")}, {"coins", part(starCoins_)}}));
  SetText(FlipBonusLine, Fill(FlipBonusFormat, {{"flips", count(flips_, " flip", " flips")}, {"coins", part(flipCoins_)}}));
}

void LevelSummary::Update() {
  if (since_ < 0) return;
  const double now = engine::Time::unscaledTime();
  const float elapsed = static_cast<float>(now - since_);
  const int earned = std::min<int>(stars_, static_cast<int>(Stars.size()));
  // A loop, so a slow frame catches up: with a delay of 0.3, an elapsed 0.65 lights both the first
  // and second star.
  while (starsShown_ < earned && elapsed >= StarDelay * static_cast<float>(starsShown_ + 1)) {
    if (ui::Text* t = Stars[static_cast<size_t>(starsShown_)].get()) t->color = EarnedColor;
    ++starsShown_;
    Play(StarSound);
  }
  // Counted from the list's size and not the stars earned: three entries at 0.3 s start the coins
  // at 1.2 s, even for a one-star run.
  const float countFrom = StarDelay * static_cast<float>(std::max<size_t>(Stars.size(), 1) + 1);
  if (elapsed < countFrom) return;
  // A CountSeconds of 0 or less jumps to the full amounts and avoids the division.
  const float share = CountSeconds > 0 ? std::min((elapsed - countFrom) / CountSeconds, 1.0f) : 1.0f;
  // The bonus lines count beside the time reward.
  ShowBonusLines(share);
  if (coins_ < 0) {
    if (share >= 1) since_ = -1;
    return;
  }
  const int shown = static_cast<int>(std::lround(static_cast<float>(coins_) * share));
  if (shown != shownCoins_) {
    shownCoins_ = shown;
    SetText(Coins, std::to_string(shown));
    // Ticks are spaced by TickEvery, but the final amount gets one whatever the gap.
    if (lastTick_ < 0 || now - lastTick_ >= TickEvery || shown == coins_) {
      lastTick_ = now;
      Play(CoinSound);
    }
  }
  if (share >= 1) since_ = -1;
}

void LevelSummary::Play(const sound::AudioClipPtr& clip) {
  if (sound::AudioSource* channel = Channel.get(); channel && clip) channel->PlayOneShot(clip);
}
