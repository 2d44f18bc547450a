// The rewarded-video button's wait: minutes and seconds until the next video may pay.
#include <gtest/gtest.h>

#include "menus/RewardedVideoWait.h"

namespace {

struct WaitCase {
  double seconds;
  const char* shown;
};

class RewardedVideoWaitTest : public testing::TestWithParam<WaitCase> {};

TEST_P(RewardedVideoWaitTest, ShowsMinutesAndSecondsRoundedUp) {
  EXPECT_EQ(RewardedVideoWait::Describe("in {0}", GetParam().seconds), GetParam().shown);
}

// Part seconds count as whole ones: 59.2 becomes 60 and reads 1:00, and 0.1 still reads 0:01.
// Minutes don't roll over into hours, so 3599.5 becomes 3600 and reads 60:00. A negative wait is
// held at 0:00.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoWaitTest,
                         testing::Values(WaitCase{3300, "in 55:00"}, WaitCase{59.2, "in 1:00"}, WaitCase{0.1, "in 0:01"},
                                         WaitCase{3599.5, "in 60:00"}, WaitCase{-4, "in 0:00"}));

TEST(RewardedVideoWaitFormat, AFormatWithoutThePlaceKeepsItsText) {
  EXPECT_EQ(RewardedVideoWait::Describe("Soon", 30), "Soon");
}

}  // namespace
