// Coin arithmetic for the screens that sell and give coins. A balance read from the save
// file may hold any 32-bit value; spending and earning keep it within 0..INT32_MAX
// instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/Saturating.h"

namespace TolvarInteractive::Ludora {

// The balance after paying `price`; the caller has checked that the balance covers it.
// A negative price (a designer's slip) costs nothing rather than creating coins.
constexpr int32_t SpendCoins(int32_t balance, int32_t price) {
  if (price <= 0) return balance;
  if (balance <= price) return 0;
  return balance - price;
}

// The balance after receiving `amount`, stopping at the largest balance there is.
constexpr int32_t EarnCoins(int32_t balance, int32_t amount) {
  return std::max<int32_t>(0, Shared::SaturatingAdd(balance, amount));
}

}  // namespace TolvarInteractive::Ludora
