// The one sentence every screen uses when the balance does not cover a price: it names
// both, so the player sees how far off they are.
#pragma once

#include <cstdint>
#include <string>

namespace TolvarInteractive::Ludora {

// "You need 300 coins to buy this item. You have 299."
std::string NotEnoughCoinsMessage(int32_t price, int32_t balance);

}  // namespace TolvarInteractive::Ludora
