/*
 * Derives a key from a password with PBKDF2 and stores it as scheme$iterations$salt$key. Count and
 * salt travel with the key, so VerifyPassword can repeat the derivation and hashes made with
 * different counts work side by side. RandomHex supplies the salt here, and tokens to the
 * dashboard.
 */
#include "Password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace productserver {

namespace {

std::string Hex(const unsigned char* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(digits[p[i] >> 4]);
    out.push_back(digits[p[i] & 15]);
  }
  return out;
}

// Takes only lowercase digits, as Hex writes them: "a3" gives 10 * 16 + 3 = 163. On failure `out`
// may hold part of the bytes.
bool FromHex(const std::string& hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = hex[i + static_cast<std::size_t>(k)];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else return false;
    }
    out.push_back(static_cast<unsigned char>(v));
  }
  return true;
}

std::vector<unsigned char> Derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
  std::vector<unsigned char> key(32);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return key;
}

} // namespace

// The text is twice as long as `bytes`.
std::string RandomHex(int bytes) {
  std::vector<unsigned char> buf(static_cast<std::size_t>(bytes));
  if (RAND_bytes(buf.data(), bytes) != 1) throw std::runtime_error("no random bytes");
  return Hex(buf.data(), buf.size());
}


// `iterations` must lie between 1000 and 10000000, or VerifyPassword refuses the result.
std::string HashPassword(const std::string& password, int iterations) {
  std::vector<unsigned char> salt;
  FromHex(RandomHex(16), salt);
  const auto key = Derive(password, salt, iterations);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(key.data(), key.size());
}

// A malformed stored text gives false, not an exception.
bool VerifyPassword(const std::string& password, const std::string& stored) {
  std::stringstream in(stored);
  std::string scheme, iterations, saltHex, hashHex;
  if (!std::getline(in, scheme, '$') || !std::getline(in, iterations, '$') || !std::getline(in, saltHex, '$') ||
      !std::getline(in, hashHex) || scheme != "pbkdf2-sha256")
    return false;
  int n = 0;
  try {
    n = std::stoi(iterations);
  } catch (...) {
    return false;
  }
  std::vector<unsigned char> salt, expected;
  // The upper bound limits the time one check can take. The key must be 32 bytes because the
  // comparison below reads that many from both sides.
  if (n < 1000 || n > 10000000 || !FromHex(saltHex, salt) || !FromHex(hashHex, expected) || expected.size() != 32)
    return false;
  const auto key = Derive(password, salt, n);
  return CRYPTO_memcmp(key.data(), expected.data(), key.size()) == 0;
}

} // namespace productserver
