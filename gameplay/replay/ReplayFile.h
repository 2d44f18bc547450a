// A recorded level try: where it started (level, character, theme, session and clock
// state), the real time of each frame, the buttons' state changes and the player's panel
// actions with the frame and physics step they fell on, and how it ended (outcome, landing
// grades, a hash of the final state). The game is deterministic, so these inputs are
// enough to play the try again exactly.
//
// On disk: "TTREPLAY", a format version, the body's length, the body, and the body's
// SHA-256; at most kMaxBytes. Decode refuses anything else with a one-line reason.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

inline constexpr std::uint16_t kFormatVersion = 3;
inline constexpr std::size_t kMaxBytes = 1u << 20;

enum class Input : std::uint8_t {
  Jump = 0,
  RotateBack = 1,
  RotateFront = 2,
  PauseOpened = 3,  // the player opened the pause panel
  PauseClosed = 4,  // ... and closed it
  BriefClosed = 5,  // the player closed the level's briefing
};
inline constexpr int kButtonCount = 3;  // the first three inputs are the course's buttons
const char* InputName(Input input);

struct InputEvent {
  std::uint32_t frame = 0;  // counted from the try's first frame (0)
  std::uint32_t step = 0;   // physics steps run since the try began, up to this frame
  Input input = Input::Jump;
  bool down = false;  // buttons: pressed (true) or let go; panel actions: always true
  bool operator==(const InputEvent&) const = default;
};

struct Grade {
  std::uint32_t frame = 0;
  bool perfect = false;
  bool operator==(const Grade&) const = default;
};

// Where the soldier stood, a few times a second of the try's scaled time: what a ghost of
// the try shows beside a live run (which the inputs cannot drive without touching its course).
struct Pose {
  float time = 0;
  float position[3] = {0, 0, 0};
  float rotation[4] = {0, 0, 0, 1};  // x, y, z, w
  bool operator==(const Pose&) const = default;
};

enum class Outcome : std::uint8_t { Won = 1, Lost = 2 };

// The session record as the gameplay scene found it when the try began.
struct TryStart {
  std::int32_t level = 1, character = 1, theme = 0;
  std::int32_t checkpoint = 0;  // ExtraSpawnCount: 0 from the level's start
  bool checkpointStart = false;  // FirstStartCheck
  bool quickRetry = false;
  std::int32_t sessionStartScene = 0, gameMode = 0;
  std::int32_t falls = 0;  // lost tries carried into this one (the stars count them)
  std::int32_t runLevel = 0;
  bool runWon = false;
  // The store's powers as the try found them (StorePowers::State): a shield or parachute
  // changes how the same inputs play.
  std::int32_t powersLevel = -1;
  bool shieldOwned = false, parachuteOwned = false, shieldUsed = false, parachuteUsed = false;
  // A try continued from its checkpoint starts with that stretch's clock, and counts the
  // continues already used.
  bool continueStart = false;
  std::int32_t checkpointClock = 0, continuesUsed = 0;
  // What such a try carries from the one before it: the run's figures and where the camera
  // stood.
  std::int32_t runFlips = 0, runLandings = 0, runPerfect = 0;
  bool cameraKnown = false;
  float cameraX = 0, cameraY = 0, cameraZ = 0;
  bool operator==(const TryStart&) const = default;
};

// The frame clock at the try's first frame (see engine::World::ClockState).
struct Clock {
  double time = 0, unscaledTime = 0, fixedAccumulator = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
  std::int32_t frameCount = 0;
  bool operator==(const Clock&) const = default;
};

struct Replay {
  std::string gameVersion;
  // Play draws no random numbers; kept so a course that does can store its seed.
  std::uint64_t seed = 0;
  TryStart start;
  Clock clock;
  std::vector<double> frameTimes;  // real seconds of each frame, the first included
  std::vector<InputEvent> events;  // in frame order
  Outcome outcome = Outcome::Lost;
  std::vector<Grade> grades;
  std::vector<Pose> poses;    // in time order
  std::int32_t stars = 0;     // of a win
  double playTime = 0;        // scaled seconds from the first frame to the outcome
  std::array<std::uint8_t, 32> finalHash{};  // StateHash at the last frame
  bool operator==(const Replay&) const = default;

  std::uint32_t frames() const { return static_cast<std::uint32_t>(frameTimes.size()); }
  // The first frame of the last `seconds` of real time before the end (where a viewing's
  // slow motion begins).
  std::uint32_t FrameBeforeEnd(double seconds) const;
};

std::string Encode(const Replay& r);
// The replay in `bytes`, or nothing with the reason in `error`.
std::optional<Replay> Decode(std::string_view bytes, std::string& error);

// "<data dir>/Replays/<level>-last.replay" and "-best.replay".
std::string LastPath(int level);
std::string BestPath(int level);
// True when `a` (a win) beats `b`: more stars, then less time.
bool Better(const Replay& a, const Replay& b);

}  // namespace replay
