// Coins for skill on top of a won level's time reward: a bonus per star and a bonus per
// flip, the flips' part capped per level. Designer values (on the level-complete panel).
//
// The flips' cap never exceeds one star's bonus, so a run with more stars never pays less
// than one with fewer on the same level and the same time left, whatever the flips.
#pragma once

#include <cstdint>

namespace TolvarInteractive::Ludora::GameController {

struct SkillBonus {
  int32_t CoinsPerStar = 25;
  int32_t CoinsPerFlip = 5;
  int32_t FlipCoinsCap = 25;

  int32_t StarCoins(int stars) const;
  int32_t FlipCoins(int flips) const;
  // The cap in force: the designers' cap, at most one star's bonus (see above).
  int32_t EffectiveFlipCap() const;

  template <class V>
  void VisitFields(V& v) {
    v("CoinsPerStar", CoinsPerStar);
    v("CoinsPerFlip", CoinsPerFlip);
    v("FlipCoinsCap", FlipCoinsCap);
  }
};

// What the last won level paid for skill; the level-complete panel shows it.
struct SkillPayoff {
  int32_t Level = 0;  // 0: nothing paid yet
  int32_t Stars = 0;
  int32_t StarCoins = 0;
  int32_t FlipCoins = 0;

  static SkillPayoff& Last();
};

}  // namespace TolvarInteractive::Ludora::GameController
