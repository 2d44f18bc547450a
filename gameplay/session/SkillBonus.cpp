/*
 * Prices a win's stars and flips in coins, and keeps the last payoff in the world's state.
 */
#include "gameplay/session/SkillBonus.h"

#include <algorithm>

#include "engine/World.h"

namespace TolvarInteractive::Ludora::GameController {

namespace {
SkillPayoff& StoredPayoff() { return engine::World::Get().State<SkillPayoff>(); }

// Designer values are checked: nothing negative, and products that fit.
int32_t Times(int32_t each, int count) {
  if (each <= 0 || count <= 0) return 0;
  // Multiplied in 64 bits so that large designer values stop at INT32_MAX instead of overflowing.
  const int64_t total = int64_t{each} * count;
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}
}  // namespace

SkillPayoff& SkillPayoff::Last() { return StoredPayoff(); }

int32_t SkillBonus::StarCoins(int stars) const { return Times(CoinsPerStar, std::clamp(stars, 0, 3)); }

int32_t SkillBonus::EffectiveFlipCap() const {
  // With 25 per star a designer cap of 40 becomes 25, so 10 flips at 5 pay 25.
  return std::max<int32_t>(0, std::min(FlipCoinsCap, std::max<int32_t>(CoinsPerStar, 0)));
}

int32_t SkillBonus::FlipCoins(int flips) const { return std::min(Times(CoinsPerFlip, flips), EffectiveFlipCap()); }

}  // namespace TolvarInteractive::Ludora::GameController
