// Passwords for the dashboard, kept only as a slow hash: PBKDF2 with HMAC-SHA-256, a random salt
// and many iterations, written "pbkdf2-sha256$ITERATIONS$SALT$HASH" (hex).
#pragma once

#include <string>

namespace productserver {

inline constexpr int kPasswordIterations = 200000;

std::string HashPassword(const std::string& password, int iterations = kPasswordIterations);
// True when `password` gives `stored`; false for a malformed `stored`. Compares in constant time.
bool VerifyPassword(const std::string& password, const std::string& stored);
// `bytes` random bytes as hex, from the system's generator.
std::string RandomHex(int bytes);
// (Sessions are stored by the SHA-256 of their token, RequestLog.h's Sha256Hex, never the token.)


} // namespace productserver
