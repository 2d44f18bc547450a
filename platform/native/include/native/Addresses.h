// Opening an address with the system's handler (browser or store application).
//
// Only `https:`, `http:` and the store's own `market:` scheme are opened; any other
// address (another scheme, no scheme, a control character or space anywhere in it) is
// refused and logged. The address reaches the desktop's handler as one argument, never
// through a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace native {

class Addresses {
 public:
  // True when the address was accepted and handed to the handler.
  static bool Open(std::string_view address);
  // Whether Open would accept the address.
  static bool IsAllowed(std::string_view address);

  // Tests and headless runs: accepted addresses go to `sink` instead of the system's
  // handler (null: the system's handler again). Belongs to the current world.
  static void Intercept(std::function<void(const std::string&)> sink);
};

}  // namespace native
