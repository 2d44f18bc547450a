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

REGISTER_COMPONENT(LevelSummary);

using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Shared::GameState;

namespace {

void SetText(const engine::Ref<ui::Text>& text, const std::string& value) {
  if (ui::Text* t = text.get(); t && t->text != value) t->text = value;
}

}  // namespace

std::string LevelSummary::Fill(std::string format, const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [key, value] : values) {
    const std::string mark = "{" + key + "}";
    for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + value.size()))
      format.replace(at, mark.size(), value);
  }
  return format;
}

void LevelSummary::OnEnable() {
  // Shown again in the same scene (it is not): the figures stand as they were.
  if (!settled_) Settle();
}

void LevelSummary::Settle() {
  GameManager& gm = GameManager::Instance();
  LUD_GameController* gc = gm.GC.get();
  if (!gc || LUD_GameController::IsSurvivalMode() || gm.CurrentGameState == GameState::GameLoose) return;
  settled_ = true;
  LevelRun& run = LevelRun::Current();
  run.Win();
  const LUD_GameController::LevelData* level = gc->CurrentLevelData();
  const int limit = level && level->EnableTimer ? level->Minutes * 60 + level->Seconds : 0;
  stars_ = Rules.Stars(gc->LevelTime, limit, run.Falls, run.PerfectLandings, run.Landings);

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
  if (ui::Text* t = Coins.get()) {
    int amount = 0;
    const auto [end, ec] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), amount);
    if (ec == std::errc() && end == t->text.data() + t->text.size() && amount > 0) {
      coins_ = amount;
      t->text = "0";
    }
  }
  shownCoins_ = 0;
  since_ = engine::Time::unscaledTime();
}

void LevelSummary::Update() {
  if (since_ < 0) return;
  const double now = engine::Time::unscaledTime();
  const float elapsed = static_cast<float>(now - since_);
  const int earned = std::min<int>(stars_, static_cast<int>(Stars.size()));
  while (starsShown_ < earned && elapsed >= StarDelay * static_cast<float>(starsShown_ + 1)) {
    if (ui::Text* t = Stars[static_cast<size_t>(starsShown_)].get()) t->color = EarnedColor;
    ++starsShown_;
    Play(StarSound);
  }
  const float countFrom = StarDelay * static_cast<float>(std::max<size_t>(Stars.size(), 1) + 1);
  if (coins_ < 0 || elapsed < countFrom) return;
  const float share = CountSeconds > 0 ? std::min((elapsed - countFrom) / CountSeconds, 1.0f) : 1.0f;
  const int shown = static_cast<int>(std::lround(static_cast<float>(coins_) * share));
  if (shown != shownCoins_) {
    shownCoins_ = shown;
    SetText(Coins, std::to_string(shown));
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
