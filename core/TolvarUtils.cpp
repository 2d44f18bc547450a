#include "core/TolvarUtils.h"

#include <cmath>

namespace TolvarInteractive::Shared {

namespace {
std::mt19937& Rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
}  // namespace

float TolvarUtils::GetAppRatingFill() {
  // uniform_real_distribution excludes its upper end; widen it by one step to include 0.95.
  std::uniform_real_distribution<float> fill(0.85f, std::nextafter(0.95f, 1.0f));
  float f = fill(Rng());
  return f > 0.95f ? 0.95f : f;
}

std::string TolvarUtils::GetAppRatingValue() {
  std::uniform_int_distribution<int> draw(1000, 99999);
  return FormatAppRating(draw(Rng()));
}

std::string TolvarUtils::FormatAppRating(int n) {
  // n / 1000 truncated to one decimal, in whole tenths so no rounding creeps in.
  int tenths = n / 100;
  return "(" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "K)";
}

}  // namespace TolvarInteractive::Shared
