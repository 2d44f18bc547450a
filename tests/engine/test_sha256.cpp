// Our own SHA-256 (the browser build's) against the standard's vectors and OpenSSL's.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/Crypto.h"
#include "engine/Sha256.h"

namespace {

// The digest bytes are read as unsigned, so each splits into two table indexes from 0 to 15, high
// half first: 0xba gives 11 and 10, "ba".
std::string Hex(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : engine::Sha256(bytes)) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

TEST(Sha256, TheStandardVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // The 56-byte message needs a second block: with the padding's one marker byte and eight length
  // bytes it comes to 65, one more than a block's 64.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // The message shows only the first 20 characters, or the million-letter case would flood the
  // log.
  for (const Case& c : cases) EXPECT_EQ(Hex(c.input), c.digest) << c.input.substr(0, 20);
}

// Every length around the one- and two-block padding boundaries, as OpenSSL digests them.
TEST(Sha256, AgreesWithOpenSslAtEveryPaddingBoundary) {
  // A fixed seed, so a failing length fails again with the same bytes.
  std::mt19937 rng(256);
  std::string bytes;
  // The string grows by one byte after each check, so at round n it holds exactly n bytes,
  // starting from none.
  for (int n = 0; n <= 200; ++n) {
    EXPECT_EQ(Hex(bytes), engine::Crypto::Sha256Hex(bytes)) << "length " << n;
    bytes.push_back(static_cast<char>(rng()));
  }
}

}  // namespace
