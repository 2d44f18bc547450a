// The game's sounds, each a recipe that renders a finished track.
#pragma once

#include <string>
#include <vector>

#include "Track.h"

namespace synth {

struct Sound {
  std::string name;  // file name without extension
  int channels;      // music in stereo, effects in mono
  Track (*render)();
};

// Music loops (their length is a whole number of bars; the end rings into the start).
Track MenuMusic();
Track GameplayMusic();
// Jingles.
Track Splash();
Track LevelComplete();
Track LevelFailed();
// Short effects.
Track ButtonPress();
Track CountDown();
Track Purchase();
Track Jump();
Track Landing();
Track TrampolineJump();
Track Fail();
// The end-of-level panel: one coin counted, one star earned.
Track CoinTick();
Track StarPop();
// Play feedback: the aim crossing into another push band, a perfect landing (brighter than
// the plain landing), a finished flip.
Track AimTick();
Track Perfect();
Track Flip();

const std::vector<Sound>& AllSounds();

}  // namespace synth
