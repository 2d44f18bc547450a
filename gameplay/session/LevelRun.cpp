/*
 * Holds one record for the whole process; Begin either leaves it as it is or replaces it, carrying
 * over only Falls on a retry.
 */
#include "gameplay/session/LevelRun.h"

#include "engine/ProcessState.h"

namespace TolvarInteractive::Ludora::GameController {

namespace {
LevelRun& StoredRun() {
  static LevelRun run;
  return run;
}
ENGINE_ON_PROCESS_RESET([] { StoredRun() = LevelRun{}; });
}  // namespace

LevelRun& LevelRun::Current() { return StoredRun(); }

void LevelRun::Begin(int32_t level, bool checkpointRestart) {
  if (checkpointRestart && level == Level) return;
  const bool retry = level == Level && !Won;
  // Read before the reset below, which would wipe the count.
  const int32_t falls = retry ? Falls : 0;
  *this = LevelRun{};
  Level = level;
  Falls = falls;
}

void LevelRun::Landed(bool perfect) {
  ++Landings;
  if (perfect) ++PerfectLandings;
}

}  // namespace TolvarInteractive::Ludora::GameController
