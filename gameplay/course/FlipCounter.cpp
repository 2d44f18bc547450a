/*
 * Sums signed pitch steps in radians between Begin and End, and reads whole flips off the net sum,
 * so at most one of the two flip counts is above zero.
 */
#include "gameplay/course/FlipCounter.h"

#include <cmath>
#include <numbers>

namespace course {

namespace {
constexpr float kTurn = 2 * std::numbers::pi_v<float>;
constexpr float kSlack = FlipCounter::kSlackDegrees / 360.0f;  // in turns
}

void FlipCounter::Begin(float pitch) {
  flying_ = true;
  last_ = pitch;
  turned_ = 0;
}

void FlipCounter::Track(float pitch) {
  if (!flying_) return;
  // The remainder picks the shorter way round: from 170 to -170 degrees the raw change is -340,
  // counted as +20.
  turned_ += std::remainder(pitch - last_, kTurn);
  last_ = pitch;
}

float FlipCounter::turns() const { return turned_ / kTurn; }

// A net 335 degrees back is 0.931 turns, plus 0.083 slack makes 1.014, so one flip; 329 degrees
// gives none.
int FlipCounter::BackFlips() const { return turned_ < 0 ? static_cast<int>(std::floor(-turns() + kSlack)) : 0; }

int FlipCounter::FrontFlips() const { return turned_ > 0 ? static_cast<int>(std::floor(turns() + kSlack)) : 0; }

}  // namespace course
