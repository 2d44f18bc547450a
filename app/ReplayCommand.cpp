/*
 * Runs a recorded replay from the command line. LoadReplayFile reads and decodes the file,
 * StartReplay sets up the playback, ReplayOver tells the run loop when to stop, and ReportReplay
 * prints the result and gives the exit code. The last two find the playback through
 * ReplayPlayback::Active(), so they depend on StartReplay having come first.
 */
#include "app/ReplayCommand.h"

#include <cstdio>

#include "engine/Files.h"
#include "engine/Log.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayViewing.h"
#include "gameplay/replay/StateHash.h"

namespace app {

using replay::ReplayPlayback;

std::optional<replay::Replay> LoadReplayFile(const std::string& path, std::string& error) {
  std::string reason;
  auto bytes = engine::Files::ReadAll(path, replay::kMaxBytes, &reason);
  if (!bytes) {
    error = "cannot read the replay (" + reason + ")";
    return std::nullopt;
  }
  // Decode gets the caller's error string directly, so its own message arrives without the prefix
  // used above.
  return replay::Decode(*bytes, error);
}

void StartReplay(const replay::Replay& r, bool headless, bool forVideo) {
  // Everything after this depends on the playback having started; if Play returns null, no viewing
  // is installed.
  ReplayPlayback* p = ReplayPlayback::Play(r, headless ? ReplayPlayback::Mode::Check : ReplayPlayback::Mode::View);
  if (p && !headless) replay::ReplayViewing::Install(forVideo);
  if (p && forVideo) p->SetSteadyTail(true);
}

bool ReplayOver(bool headless) {
  const ReplayPlayback* p = ReplayPlayback::Active();
  if (!p) return true;
  // Allows 600 frames beyond the recording, 10 s at 60 frames a second, so a playback that never
  // finishes still ends: a replay of 1800 frames stops once the count passes 2400.
  if (headless) return p->finished() || p->frame() > p->replay().frames() + 600;
  const replay::ReplayViewing* v = replay::ReplayViewing::Find();
  return p->over() && (!v || v->lingered());
}

int ReportReplay(const replay::Replay& r) {
  const ReplayPlayback* p = ReplayPlayback::Active();
  if (!p || !p->finished()) {
    std::printf("replay: level %d did not play to its end\n", r.start.level);
    return 3;
  }
  const ReplayPlayback::Result& res = p->result();
  auto name = [](std::optional<replay::Outcome> o) {
    return !o ? "unfinished" : *o == replay::Outcome::Won ? "won" : "lost";
  };
  int perfect = 0;
  for (const auto& g : res.grades) perfect += g.perfect ? 1 : 0;
  std::printf("replay: level %d, %u frames, %s (recorded %s), %zu landings (%d perfect)%s, hash %s\n", r.start.level,
              r.frames(), name(res.outcome), name(r.outcome), res.grades.size(), perfect,
              res.gradesMatched ? "" : " (grades differ)", res.hashMatched ? "matched" : "differs");
  if (!res.hashMatched)
    std::printf("replay: recorded %s\nreplay: played   %s\n", replay::HashHex(r.finalHash).c_str(),
                replay::HashHex(res.hash).c_str());
  if (!res.divergence.empty()) std::printf("replay: first difference: %s\n", res.divergence.c_str());
  // The exit code follows exact(), not the printed hash result alone.
  return res.exact() ? 0 : 3;
}

}  // namespace app
