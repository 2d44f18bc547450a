// What the player has done in the level being played: flips, landings (and how many of
// them perfect) and falls. The figures outlive the checkpoint restarts; the end-of-level
// panel turns them into stars and the best-record file keeps the best of them.
//
// A start of the level that is not a checkpoint restart begins a new attempt: flips and
// landings start again from 0. Falls count the attempts lost since the level was last
// started afresh (another level, or this one after a win), so a retry still carries them.
#pragma once

#include <cstdint>

namespace TolvarInteractive::Ludora::GameController {

struct LevelRun {
  int32_t Level = 0;  // 0: nothing played yet
  int32_t Flips = 0;
  int32_t Landings = 0;
  int32_t PerfectLandings = 0;
  int32_t Falls = 0;
  bool Won = false;

  // The record of the current world.
  static LevelRun& Current();

  // The gameplay scene has started `level`; `checkpointRestart` when it is a hop.
  void Begin(int32_t level, bool checkpointRestart);
  void Landed(bool perfect);
  void Flipped(int32_t count) { Flips += count > 0 ? count : 0; }
  void Fell() { ++Falls; }
  void Win() { Won = true; }
};

}  // namespace TolvarInteractive::Ludora::GameController
