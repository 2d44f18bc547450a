// How well a counted touchdown was made, and the words the player sees for it.
//
// The rules only say whether a landing counts; the grade on top of that is the payoff:
// "PERFECT" close to upright, "GOOD" anywhere else in the counted window, and a line per
// kind of full turn made in the air ("+1 BACKFLIP", "+2 FRONTFLIP").
#pragma once

#include <string>

#include "engine/GameObject.h"

namespace course {

enum class LandingGrade { Missed, Good, Perfect };

// Degrees from upright within which a counted landing is perfect.
inline constexpr float kPerfectDegrees = 8.0f;

// The character's pitch about x in degrees, in (-180, 180]: negative when its top leans
// towards -z (back, along the course). Whole turns do not show in it.
float PitchDegreesSigned(const engine::GameObject& character);

// The grade of a touchdown at `pitchDegrees` that the rules `counted` (or not).
LandingGrade GradeLanding(float pitchDegrees, bool counted);

// "PERFECT", "GOOD", or nothing for a missed landing.
std::string GradeWord(LandingGrade grade);

// "+1 BACKFLIP", "+3 FRONTFLIP"; nothing for fewer than one.
std::string FlipWords(int count, bool back);

}  // namespace course
