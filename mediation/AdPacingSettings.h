// The pacing rules that keep advertisements from trapping a player, as named settings of
// the mediation asset and of the product server's mediation reply. Every rule is off in a
// new asset, so that the placements, the timer and their messages behave as they always
// did; the shipped asset and the demo server turn them on.
#pragma once

#include <cstdint>

namespace TolvarInteractive::Vantrel {

struct AdPacingSettings {
  // New players see no interstitial of either kind until they have won GraceLevel or
  // played GraceSeconds in all (kept across runs).
  bool GracePeriod = false;
  int32_t GraceLevel = 2;
  float GraceSeconds = 180;
  // Between a loss and its retry, one interstitial at most per LossesPerInterstitial
  // losses in a row (on the last of them).
  bool LossRetryRule = false;
  int32_t LossesPerInterstitial = 3;
  // No interstitial on pause, on Back from a selection screen, or while an alert is up.
  bool QuietMoments = false;
  // A closing rewarded video restarts the advertisement timer too, so the timer spaces
  // every full-screen advertisement, not only the interstitials.
  bool SpaceRewardedVideos = false;
  // At most RewardsPerHour rewarded videos pay out in any hour of real time.
  bool RewardedCap = false;
  int32_t RewardsPerHour = 5;

  template <class V>
  void VisitFields(V& v) {
    v("GracePeriod", GracePeriod);
    v("GraceLevel", GraceLevel);
    v("GraceSeconds", GraceSeconds);
    v("LossRetryRule", LossRetryRule);
    v("LossesPerInterstitial", LossesPerInterstitial);
    v("QuietMoments", QuietMoments);
    v("SpaceRewardedVideos", SpaceRewardedVideos);
    v("RewardedCap", RewardedCap);
    v("RewardsPerHour", RewardsPerHour);
  }
};

}  // namespace TolvarInteractive::Vantrel
