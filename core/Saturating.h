// Sums that stop at their type's bounds instead of wrapping. A coin balance is a 32-bit
// integer: a large reward on a large balance must leave the richest balance there is, not
// a negative one (signed overflow is undefined, and the save file would keep the wrap).
#pragma once

#include <limits>
#include <type_traits>

namespace TolvarInteractive::Shared {

template <class T>
  requires std::is_integral_v<T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow only happens with both operands on the same side of zero.
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace TolvarInteractive::Shared
