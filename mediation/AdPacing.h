// The pacing rules of AdPacingSettings applied to the placements and rewarded videos.
// The facade asks before it shows an interstitial; the controller asks before a rewarded
// video and reports each payout. What must outlive a run (play time, the end of the grace
// period, the payouts of the last hour) is kept in the preferences; the losses in a row
// and the scene the player came from are this run's.
#pragma once

#include <string>

#include "core/Enums.h"

namespace TolvarInteractive::Vantrel {

using Shared::PlacementNames;

class AdPacing {
 public:
  static constexpr const char* kPlaySecondsKey = "AdPacing.PlaySeconds";
  static constexpr const char* kGraceOverKey = "AdPacing.GraceOver";
  static constexpr const char* kRewardsKey = "AdPacing.Rewards";

  // Empty when the placement may show an interstitial now; else why not (for the log).
  static std::string HoldBack(PlacementNames placement);

  // Progress the rules follow.
  static void LevelWon(int level);
  static void LevelLost();
  // Real seconds of play (the preferences are written at scene changes and when the grace
  // period ends, not every frame).
  static void AddPlayTime(double seconds);
  static void SceneChanged(const std::string& from, const std::string& to);

  // Rewarded videos: whether one may pay out now, the real seconds until the next may
  // (0 when one may now), and a payout made.
  static bool MayReward();
  static double NextRewardIn();
  static void RewardPaid();

  static bool InGracePeriod();
  static int LossesInARow();
  static double PlaySeconds();
  // Writes the play time now.
  static void Save();
};

}  // namespace TolvarInteractive::Vantrel
