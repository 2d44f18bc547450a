// Addresses of the product server's requests.
//
// The owner's signature travels in the form of every request; it must not cross a network
// in clear text, so it goes only to https addresses and, for local servers, to http ones
// on the loopback host.
#pragma once

#include <string>
#include <string_view>

namespace TolvarInteractive::Shared {

// `base` + `path`, without doubling the slash between them.
std::string JoinServerUrl(std::string_view base, std::string_view path);

// True for "https://..." and for "http://" to 127.0.0.1, [::1] or localhost (any port).
bool MayCarrySignature(std::string_view url);

}  // namespace TolvarInteractive::Shared
