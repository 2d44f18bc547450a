// Signature check in constant time: both texts are hashed to fixed-size digests first, so
// neither the length nor the first differing byte of the stored signature shows in the timing.
#pragma once

#include <string_view>

namespace productserver {

bool SignatureMatches(std::string_view sent, std::string_view stored);

} // namespace productserver
