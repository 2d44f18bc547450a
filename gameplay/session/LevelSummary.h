// The won level's payoff on the level-complete panel: its name ("Level 2 of 10"), one to
// three stars for the time left, the falls and the perfect landings, what each missed star
// asked for and what the run did instead, the level's flips and landings, the best so
// far, and the coins counted up from 0 with a tick each: the time reward, and on lines of
// their own the star bonus and the flip bonus (SkillBonus, paid by the controller).
//
// When the panel opens after a win in level mode it works out the stars (StarRules) from
// the session's LevelRun and the clock, keeps the better figures in the best records and
// then shows the stars one after another and counts the coins. It runs on real time: the
// scene behind the panel is nearly stopped. In survival mode it leaves the panel alone.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "gameplay/session/SkillBonus.h"
#include "gameplay/session/StarRules.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/Text.h"

class LevelSummary : public engine::Component {
  ENGINE_COMPONENT(LevelSummary)
 public:
  using StarRules = TolvarInteractive::Ludora::GameController::StarRules;
  using SkillBonus = TolvarInteractive::Ludora::GameController::SkillBonus;

  std::vector<engine::Ref<ui::Text>> Stars;
  engine::Ref<ui::Text> LevelName;
  engine::Ref<ui::Text> Figures;
  engine::Ref<ui::Text> Best;
  engine::Ref<ui::Text> Coins;  // the rewards panel's amount, counted up
  engine::Ref<ui::Text> Missed;     // the missed stars' reasons, one a line
  engine::Ref<ui::Text> StarBonusLine;
  engine::Ref<ui::Text> FlipBonusLine;
  engine::Ref<sound::AudioSource> Channel;
  sound::AudioClipPtr StarSound;
  sound::AudioClipPtr CoinSound;
  StarRules Rules;
  SkillBonus Bonus;
  std::string LevelNameFormat = "Level {n} of {of}";
  std::string FiguresFormat = "Flips {flips}   Perfect landings {perfect} of {landings}";
  std::string BestFormat = "Best: {stars} of 3 stars, {flips} flips";
  std::string NewBestFormat = "New best! {stars} of 3 stars, {flips} flips";
  std::string MissedTimeFormat = "Missed: Finish with {need} s left (you had {left} s)";
  std::string MissedFallsFormat = "Missed: No falls (you had {falls})";
  std::string MissedSomeFallsFormat = "Missed: At most {most} falls (you had {falls})";
  std::string MissedPerfectFormat = "Missed: Half the landings PERFECT ({perfect} of {landings})";
  std::string MissedSharePerfectFormat = "Missed: {share}% of the landings PERFECT ({perfect} of {landings})";
  std::string StarBonusFormat = "Star bonus ({stars})  +{coins}";
  std::string FlipBonusFormat = "Flip bonus ({flips})  +{coins}";
  engine::Color EarnedColor{1, 0.8f, 0.2f, 1};
  engine::Color MissedColor{0.3f, 0.34f, 0.4f, 1};
  float StarDelay = 0.3f;     // real seconds between two stars
  float CountSeconds = 1.0f;  // real seconds the coins take to count up
  float TickEvery = 0.06f;    // real seconds at least between two coin ticks

  // Replaces every "{key}" of `format` by its value.
  static std::string Fill(std::string format, const std::vector<std::pair<std::string, std::string>>& values);

  int stars() const { return stars_; }
  // The reasons of the missed stars, in the panel's order (at most 3 - stars).
  std::vector<std::string> MissedReasons(int secondsLeft, int limitSeconds, int falls, int perfectLandings,
                                         int landings) const;
  int shownCoins() const { return shownCoins_; }

  void OnEnable() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("Stars", Stars);
    v("LevelName", LevelName);
    v("Figures", Figures);
    v("Best", Best);
    v("Coins", Coins);
    v("Missed", Missed);
    v("StarBonusLine", StarBonusLine);
    v("FlipBonusLine", FlipBonusLine);
    v("Channel", Channel);
    v("StarSound", StarSound);
    v("CoinSound", CoinSound);
    v("Rules", Rules);
    v("Bonus", Bonus);
    v("LevelNameFormat", LevelNameFormat);
    v("FiguresFormat", FiguresFormat);
    v("BestFormat", BestFormat);
    v("NewBestFormat", NewBestFormat);
    v("MissedTimeFormat", MissedTimeFormat);
    v("MissedFallsFormat", MissedFallsFormat);
    v("MissedSomeFallsFormat", MissedSomeFallsFormat);
    v("MissedPerfectFormat", MissedPerfectFormat);
    v("MissedSharePerfectFormat", MissedSharePerfectFormat);
    v("StarBonusFormat", StarBonusFormat);
    v("FlipBonusFormat", FlipBonusFormat);
    v("EarnedColor", EarnedColor);
    v("MissedColor", MissedColor);
    v("StarDelay", StarDelay);
    v("CountSeconds", CountSeconds);
    v("TickEvery", TickEvery);
  }

 private:
  void Settle();
  void Play(const sound::AudioClipPtr& clip);
  // The bonus lines at `share` (0..1) of their count.
  void ShowBonusLines(float share);

  bool settled_ = false;
  int stars_ = 0;
  double since_ = -1;  // real time the panel opened
  int starsShown_ = 0;
  int coins_ = -1;  // the amount to count to; -1: none
  int shownCoins_ = 0;
  double lastTick_ = -1;
  // The bonus paid for this win (none: the level gives no rewards).
  bool bonusShown_ = false;
  int bonusStars_ = 0;
  int starCoins_ = 0;
  int flipCoins_ = 0;
  int flips_ = 0;
};
