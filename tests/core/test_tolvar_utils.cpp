/*
 * Checks the helpers of TolvarUtils for shuffling, swapping and rating values. Fixed seeds make
 * the shuffle checks repeatable, while the drawn ratings are sampled many times and held to their
 * ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/TolvarUtils.h"

using TolvarInteractive::Shared::TolvarUtils;

namespace {

TEST(TolvarUtilsTest, ShuffleIsASeededPermutation) {
  std::vector<int> base(20);
  std::iota(base.begin(), base.end(), 0);
  auto a = base, b = base, c = base;
  TolvarUtils::Shuffle(a, 42);
  TolvarUtils::Shuffle(b, 42);
  TolvarUtils::Shuffle(c, 7);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, base);
  EXPECT_NE(a, c);
  // Sorting back to 0 through 19 shows that the shuffle neither lost nor doubled an element.
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, base);
}

TEST(TolvarUtilsTest, ShuffleOfEmptyAndSingleListsChangesNothing) {
  std::vector<std::string> none;
  TolvarUtils::Shuffle(none, 1);
  EXPECT_TRUE(none.empty());
  std::vector<std::string> one{"only"};
  TolvarUtils::Shuffle(one, 1);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(TolvarUtilsTest, SwapExchangesTwoElements) {
  std::vector<int> v{1, 2, 3};
  TolvarUtils::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST(TolvarUtilsTest, RatingValueIsTruncatedToOneDecimal) {
  // 45678 is 45.678 thousand; the digits after the first decimal are cut, where rounding would
  // give 45.7.
  EXPECT_EQ(TolvarUtils::FormatAppRating(45678), "(45.6K)");
  EXPECT_EQ(TolvarUtils::FormatAppRating(1000), "(1.0K)");
  EXPECT_EQ(TolvarUtils::FormatAppRating(1099), "(1.0K)");
  EXPECT_EQ(TolvarUtils::FormatAppRating(99999), "(99.9K)");
  EXPECT_EQ(TolvarUtils::FormatAppRating(10000), "(10.0K)");
}

TEST(TolvarUtilsTest, DrawnRatingsStayInTheirRanges) {
  for (int i = 0; i < 2000; ++i) {
    std::string v = TolvarUtils::GetAppRatingValue();
    // The shortest text, (1.0K), has six characters. Asserting this first keeps the substr calls
    // below in range.
    ASSERT_GE(v.size(), 6u);
    ASSERT_EQ(v.front(), '(');
    ASSERT_EQ(v.substr(v.size() - 2), "K)");
    // Takes the number out of its frame: (45.6K) has seven characters, so four from index 1 give
    // 45.6.
    double k = std::stod(v.substr(1, v.size() - 3));
    ASSERT_GE(k, 1.0);
    ASSERT_LE(k, 99.9);
    float fill = TolvarUtils::GetAppRatingFill();
    ASSERT_GE(fill, 0.85f);
    ASSERT_LE(fill, 0.95f);
  }
}

}  // namespace
