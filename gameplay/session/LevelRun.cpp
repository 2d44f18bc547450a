/*
 * Starts, continues and adds to the tally of the level held by the current world.
 */
#include "gameplay/session/LevelRun.h"

#include "engine/World.h"

namespace TolvarInteractive::Ludora::GameController {

LevelRun& LevelRun::Current() { return engine::World::Get().State<LevelRun>(); }

void LevelRun::Begin(int32_t level, bool checkpointRestart) {
  if (checkpointRestart && level == Level) return;
  const bool retry = level == Level && !Won;
  // Read before the reset wipes it: a retry after 2 falls keeps 2, a replay after a win gets 0.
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
