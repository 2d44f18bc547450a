/*
 * Checks that SaturatingAdd stops at the nearest bound of its type instead of overflowing, at run
 * time and in a constant expression.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/Saturating.h"

using TolvarInteractive::Shared::SaturatingAdd;

namespace {

TEST(SaturatingTest, SumsStopAtTheBoundsOfTheType) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t a, b, sum;
  };
  // The sums of kMax - 10 with 10 and with 11 bracket the upper bound: the first lands on it
  // exactly, the second would be one past it and is held there.
  const Case cases[] = {
      {250, 10, 260},        {kMax, 1, kMax},         {kMax, kMax, kMax},  {kMax - 10, 10, kMax},
      {kMax - 10, 11, kMax}, {kMax, -1, kMax - 1},    {kMin, -1, kMin},    {kMin, kMin, kMin},
      {0, kMin, kMin},       {kMin, kMax, -1},        {-5, 3, -2},         {0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
  static_assert(SaturatingAdd<int32_t>(kMax, 5) == kMax);
  EXPECT_EQ(SaturatingAdd<int64_t>(int64_t{kMax}, 1), int64_t{kMax} + 1);  // wider types have their own bounds
}

}  // namespace
