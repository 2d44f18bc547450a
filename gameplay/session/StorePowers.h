// The store items that do something in play, and whether the player owns each. Bought
// once, kept in the preferences ("Owned_<identifier>"), each acts once per level try:
//   shield    - takes one crash: the soldier is stopped and set back on the deck he
//               started this stretch from;
//   parachute - slows one fall into a soft, upright landing.
// A try begins like the level's figures (LevelRun): a checkpoint hop goes on with it; a
// retry, another level or the same level after a win begins a new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TolvarInteractive::Ludora::GameController {

class StorePowers {
 public:
  static constexpr std::string_view kShield = "shield";
  static constexpr std::string_view kParachute = "parachute";

  // Whether the store item `identifier` has a use in play.
  static bool IsPower(std::string_view identifier);
  static bool Owned(std::string_view identifier);
  static void SetOwned(std::string_view identifier);

  // The gameplay scene has started `level` (as LevelRun::Begin).
  static void BeginTry(int32_t level, bool checkpointRestart);
  // True when the power acts now: owned and not yet used in this try (it is then used).
  static bool Use(std::string_view identifier);
  static bool UsedThisTry(std::string_view identifier);

  // What the powers are at a moment: what a replay carries, since a try with a shield plays
  // differently from one without.
  struct State {
    int32_t tryLevel = -1;
    bool shieldOwned = false, parachuteOwned = false;
    bool shieldUsed = false, parachuteUsed = false;
    bool operator==(const State&) const = default;
  };
  static State Snapshot();
  // Until Release, Owned answers from `state` (not the preferences) and the try is as in it:
  // a replay plays with the powers it was recorded with. Release brings back the try that
  // Impose found.
  static void Impose(const State& state);
  static void Release();

 private:
  static std::string Key(std::string_view identifier);
};

}  // namespace TolvarInteractive::Ludora::GameController
