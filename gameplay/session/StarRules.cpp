/*
 * Rates a win by three independent yes-or-no tests worth one star each, with one star as the
 * least.
 */
#include "gameplay/session/StarRules.h"

#include <algorithm>

namespace TolvarInteractive::Ludora::GameController {

int StarRules::Stars(int secondsLeft, int limitSeconds, int falls, int perfectLandings, int landings) const {
  const bool time = limitSeconds <= 0 || static_cast<float>(secondsLeft) >= TimeLeftShare * static_cast<float>(limitSeconds);
  const bool steady = falls <= MostFalls;
  const bool clean = landings > 0 && static_cast<float>(perfectLandings) >= PerfectShare * static_cast<float>(landings);
  // No timer, too many falls and no landings give 1 + 0 + 0 = 1; a sum of 0 is raised to 1.
  return std::clamp(int{time} + int{steady} + int{clean}, 1, 3);
}

}  // namespace TolvarInteractive::Ludora::GameController
