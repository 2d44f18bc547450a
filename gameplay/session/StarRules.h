// The stars of a won level, one to three. Each of three things earns one: enough time
// left on the clock (a level without a clock always has), few enough falls, and enough
// of the landings perfect. Finishing alone still gives one star.
#pragma once

#include <cstdint>

namespace TolvarInteractive::Ludora::GameController {

struct StarRules {
  // Share of the clock's limit that must be left.
  float TimeLeftShare = 0.35f;
  // Most falls (lost attempts before the win) that still earn the star.
  int32_t MostFalls = 0;
  // Share of the landings that must be perfect (a level of no landings earns none).
  float PerfectShare = 0.5f;

  int Stars(int secondsLeft, int limitSeconds, int falls, int perfectLandings, int landings) const;

  // Which of the three a run missed.
  struct Missed {
    bool time = false;
    bool steady = false;
    bool clean = false;
  };
  Missed MissedOnes(int secondsLeft, int limitSeconds, int falls, int perfectLandings, int landings) const;
  // The seconds that must be left for the time star.
  int SecondsToLeave(int limitSeconds) const;

  template <class V>
  void VisitFields(V& v) {
    v("TimeLeftShare", TimeLeftShare);
    v("MostFalls", MostFalls);
    v("PerfectShare", PerfectShare);
  }
};

}  // namespace TolvarInteractive::Ludora::GameController
