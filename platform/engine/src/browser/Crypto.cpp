// The browser build has no OpenSSL: the digest comes from our own SHA-256.
#include "engine/Crypto.h"

#include "engine/Sha256.h"

namespace engine::Crypto {

std::string Sha256Hex(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (std::uint8_t b : Sha256(bytes)) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace engine::Crypto
