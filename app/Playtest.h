// The beginners' curve (--playtest N): N beginners (the beginner's model, seeds 1 to N),
// each in a fresh process state and data folder, play levels 1 to 10 in order and then the
// survival run, carrying what they learn from one level to the next. For each level the
// table gives the wins within three tries, the median tries of those wins, the most common
// crash, and the game's own delays: a counted landing to the next jump offered (the hop),
// and a crash to the jump offered again when Retry is tapped as soon as it can be (the
// player's hesitation before the tap left out). The last line is "curve: ok" only when the
// wins fall smoothly from level to level (never a level below the one after it, no fall of
// more than 20 points from one to the next, level 1 at least 70 %, level 10 from 15 to
// 40 %), every landing-to-control is at most 1.3 s and every crash-to-control at most
// 1.0 s; otherwise "curve: not yet" with the reasons (exit code 1). With PLAYTEST_CRASHES set
// in the environment every lost try's line (level, seed, what it went for, how it went
// wrong, what it learnt) goes to the error stream, for the designers; with PLAYTEST_LEVELS=K
// the beginners stop after level K (the rows past it stay empty and the curve is not
// judged as ok).
#pragma once

#include <string>

namespace app {

int RunPlaytest(int seeds, const std::string& dataDir);

}  // namespace app
