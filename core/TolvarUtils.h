// Small helpers of the cross-promotion views: a seeded shuffle and the simulated store
// rating shown on an advertisement.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace TolvarInteractive::Shared {

class TolvarUtils {
 public:
  // The same seed gives the same order within one build.
  template <class T>
  static void Shuffle(std::vector<T>& list, int seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::uniform_int_distribution<std::size_t> pick(i, count - 1);
      Swap(list, i, pick(rng));
    }
  }

  template <class T>
  static void Swap(std::vector<T>& list, std::size_t i, std::size_t j) {
    using std::swap;
    swap(list[i], list[j]);
  }

  // Filled fraction of the five-star bar: uniform in [0.85, 0.95].
  static float GetAppRatingFill();
  // A count of ratings in thousands, one decimal, truncated: "(45.6K)"; 1.0 to 99.9.
  static std::string GetAppRatingValue();
  // The same text for a drawn n in [1000, 100000).
  static std::string FormatAppRating(int n);
};

}  // namespace TolvarInteractive::Shared
