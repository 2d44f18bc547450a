// The command line's replays: `--replay FILE` checked headless or viewed, `--video OUT`.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gameplay/replay/ReplayFile.h"

namespace app {

// The replay in `path`, or nothing with the reason (missing, too large, bad, foreign version).
std::optional<replay::Replay> LoadReplayFile(const std::string& path, std::string& error);
// Starts playing it: checked as fast as frames come when headless, else viewed.
void StartReplay(const replay::Replay& r, bool headless, bool forVideo);
// True once the run should end: headless after the last recorded frame, a viewing a little
// after its panel is back.
bool ReplayOver(bool headless);
// Prints the headless check's outcome; the exit code (0 matched, 3 not).
int ReportReplay(const replay::Replay& r);

}  // namespace app
