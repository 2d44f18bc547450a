#include "Signature.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace productserver {

bool SignatureMatches(std::string_view sent, std::string_view stored) {
  unsigned char a[SHA256_DIGEST_LENGTH];
  unsigned char b[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(sent.data()), sent.size(), a);
  SHA256(reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), b);
  // An empty stored signature never matches, whatever is sent.
  const bool same = CRYPTO_memcmp(a, b, sizeof a) == 0;
  return same && !stored.empty();
}

} // namespace productserver
