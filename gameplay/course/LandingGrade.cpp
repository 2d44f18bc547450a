/*
 * Measures the lean at touchdown, grades it, and supplies the words for the grade and the flips.
 * The rules' verdict comes first: a landing they don't count is Missed however upright it is.
 */
#include "gameplay/course/LandingGrade.h"

#include <cmath>
#include <numbers>

namespace course {

float PitchDegreesSigned(const engine::GameObject& character) {
  const engine::Quat q = character.rotation();
  float a = 2 * std::atan2(q.x, q.w) * 180 / std::numbers::pi_v<float>;
  // Twice the arctangent spans -360 to 360, as a quaternion and its negative are the same
  // rotation; 350 becomes -10 here.
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

LandingGrade GradeLanding(float pitchDegrees, bool counted) {
  if (!counted) return LandingGrade::Missed;
  // The limit is inclusive on both sides: 8 and -8 are Perfect, 8.1 is Good.
  return std::abs(pitchDegrees) <= kPerfectDegrees ? LandingGrade::Perfect : LandingGrade::Good;
}

std::string GradeWord(LandingGrade grade) {
  switch (grade) {
    case LandingGrade::Perfect: return "PERFECT";
    case LandingGrade::Good: return "GOOD";
    case LandingGrade::Missed: break;
  }
  return {};
}

std::string FlipWords(int count, bool back) {
  if (count < 1) return {};
  return "+" + std::to_string(count) + (back ? " BACKFLIP" : " FRONTFLIP");
}

}  // namespace course
