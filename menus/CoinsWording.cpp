/*
 * Builds the sentence by plain concatenation, printing price and balance exactly as passed.
 */
#include "menus/CoinsWording.h"

namespace TolvarInteractive::Ludora {

std::string NotEnoughCoinsMessage(int32_t price, int32_t balance) {
  return "You need " + std::to_string(price) + " coins to buy this item. You have " + std::to_string(balance) + ".";
}

}  // namespace TolvarInteractive::Ludora
