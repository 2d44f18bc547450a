// The won level's payoff on the level-complete panel: its name ("Level 2 of 10"), one to
// three stars for the time left, the falls and the perfect landings, the level's flips
// and landings, the best so far, and the coins counted up from 0 with a tick each.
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
#include "gameplay/session/StarRules.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/Text.h"

class LevelSummary : public engine::Component {
  ENGINE_COMPONENT(LevelSummary)
 public:
  using StarRules = TolvarInteractive::Ludora::GameController::StarRules;

  std::vector<engine::Ref<ui::Text>> Stars;
  engine::Ref<ui::Text> LevelName;
  engine::Ref<ui::Text> Figures;
  engine::Ref<ui::Text> Best;
  engine::Ref<ui::Text> Coins;  // the rewards panel's amount, counted up
  engine::Ref<sound::AudioSource> Channel;
  sound::AudioClipPtr StarSound;
  sound::AudioClipPtr CoinSound;
  StarRules Rules;
  std::string LevelNameFormat = "Level {n} of {of}";
  std::string FiguresFormat = "Flips {flips}   Perfect landings {perfect} of {landings}";
  std::string BestFormat = "Best: {stars} of 3 stars, {flips} flips";
  std::string NewBestFormat = "New best! {stars} of 3 stars, {flips} flips";
  engine::Color EarnedColor{1, 0.8f, 0.2f, 1};
  engine::Color MissedColor{0.3f, 0.34f, 0.4f, 1};
  float StarDelay = 0.3f;     // real seconds between two stars
  float CountSeconds = 1.0f;  // real seconds the coins take to count up
  float TickEvery = 0.06f;    // real seconds at least between two coin ticks

  // Replaces every "{key}" of `format` by its value.
  static std::string Fill(std::string format, const std::vector<std::pair<std::string, std::string>>& values);

  int stars() const { return stars_; }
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
    v("Channel", Channel);
    v("StarSound", StarSound);
    v("CoinSound", CoinSound);
    v("Rules", Rules);
    v("LevelNameFormat", LevelNameFormat);
    v("FiguresFormat", FiguresFormat);
    v("BestFormat", BestFormat);
    v("NewBestFormat", NewBestFormat);
    v("EarnedColor", EarnedColor);
    v("MissedColor", MissedColor);
    v("StarDelay", StarDelay);
    v("CountSeconds", CountSeconds);
    v("TickEvery", TickEvery);
  }

 private:
  void Settle();
  void Play(const sound::AudioClipPtr& clip);

  bool settled_ = false;
  int stars_ = 0;
  double since_ = -1;  // real time the panel opened
  int starsShown_ = 0;
  int coins_ = -1;  // the amount to count to; -1: none
  int shownCoins_ = 0;
  double lastTick_ = -1;
};
