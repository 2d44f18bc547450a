/*
 * Judges a win on three tests that MissedOnes makes for both the star count and the panel's
 * reasons.
 */
#include "gameplay/session/StarRules.h"

#include <algorithm>
#include <cmath>

namespace TolvarInteractive::Ludora::GameController {

StarRules::Missed StarRules::MissedOnes(int secondsLeft, int limitSeconds, int falls, int perfectLandings,
                                        int landings) const {
  Missed m;
  m.time = limitSeconds > 0 && static_cast<float>(secondsLeft) < TimeLeftShare * static_cast<float>(limitSeconds);
  m.steady = falls > MostFalls;
  m.clean = landings <= 0 || static_cast<float>(perfectLandings) < PerfectShare * static_cast<float>(landings);
  return m;
}

int StarRules::Stars(int secondsLeft, int limitSeconds, int falls, int perfectLandings, int landings) const {
  const Missed m = MissedOnes(secondsLeft, limitSeconds, falls, perfectLandings, landings);
  // Missing all three sums to 0 and is raised to 1.
  return std::clamp(int{!m.time} + int{!m.steady} + int{!m.clean}, 1, 3);
}

int StarRules::SecondsToLeave(int limitSeconds) const {
  // Rounded up to whole seconds: 35% of 90 is 31.5, so 32 earns the star and 31 does not.
  return static_cast<int>(std::ceil(TimeLeftShare * static_cast<float>(std::max(limitSeconds, 0))));
}

}  // namespace TolvarInteractive::Ludora::GameController
