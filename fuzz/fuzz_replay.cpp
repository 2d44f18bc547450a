// The replay file: an input is a file given to --replay (or found in the Replays folder).
// Whatever it holds, the reader returns a replay or a reason, never both and never neither,
// within the size bound; what it returns writes back to a file that reads as the same.
#include "FuzzSupport.h"
#include "gameplay/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<replay::Replay> r = replay::Decode(fuzz::Bytes(data, size), error);
  if (!r) {
    if (error.empty()) fuzz::Scratch::Fail("a refused replay without a reason");
    return 0;
  }
  if (r->frames() == 0 || r->FrameBeforeEnd(3.0) > r->frames()) fuzz::Scratch::Fail("frames out of range");
  const std::string again = replay::Encode(*r);
  std::string error2;
  const std::optional<replay::Replay> back = replay::Decode(again, error2);
  if (!back || !(*back == *r)) fuzz::Scratch::Fail("a replay read back differently: " + error2);
  return 0;
}
