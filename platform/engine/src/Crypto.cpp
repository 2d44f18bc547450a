/*
 * Hashes bytes with OpenSSL's SHA-256 into 64 lowercase hex digits, or returns an empty string if
 * the digest call fails.
 */
#include "engine/Crypto.h"

#include <openssl/evp.h>

namespace engine::Crypto {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned i = 0; i < len; ++i) {
    // High half first: 0xaf becomes "af".
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 15]);
  }
  return out;
}

}  // namespace engine::Crypto
