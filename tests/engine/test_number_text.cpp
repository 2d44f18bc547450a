// Numbers as text where the standard library has no floating-point to_chars: the
// fallback must write exactly what std::to_chars writes, and read what from_chars reads.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/NumberText.h"

namespace engine::detail {
char* FallbackToCharsForTest(char* first, char* last, float value);
char* FallbackToCharsForTest(char* first, char* last, double value);
}  // namespace engine::detail

namespace {

// T selects the overload on both sides, which matters because the shortest text depends on the
// type: 0.4f is "0.4" as a float but "0.4000000059604645" once widened to double. The strings are
// built from pointer ranges, since to_chars writes no terminator. 64 characters are ample, as the
// longest shortest-form double takes 24.
template <class T>
void ExpectSameAsStd(T v) {
  char a[64], b[64];
  const std::string ours(a, engine::detail::FallbackToCharsForTest(a, a + sizeof a, v));
  const std::string standard(b, std::to_chars(b, b + sizeof b, v).ptr);
  EXPECT_EQ(ours, standard) << "for " << static_cast<double>(v);
}

TEST(NumberText, TheFallbackWritesWhatToCharsWrites) {
  const float chosen[] = {0.0f, -0.0f, 1.0f, 0.4f, 0.1f, -2.5f, 1200.0f, 123456.0f, 1e-5f, 1e-4f, 0.001f, 1e20f,
                          3.14159265f, 1.0f / 3.0f, 100000.0f, 1e7f, 16777216.0f,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float f : chosen) ExpectSameAsStd(f);
  // Any bit pattern: a fixed seed, so a failure repeats.
  std::mt19937 rng(28);
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Random bits can form a NaN, which takes no part in the comparison.
    if (std::isnan(f)) continue;
    ExpectSameAsStd(f);
  }
  for (int i = 0; i < 5000; ++i) {
    // The generator yields 32 bits at a time, so a double needs two draws.
    std::uint64_t bits = (std::uint64_t(rng()) << 32) | rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isnan(d)) continue;
    ExpectSameAsStd(d);
  }
}

TEST(NumberText, ATooSmallBufferGivesItsEnd) {
  char buf[3];
  // "0.125" needs five characters and the buffer has three; the returned end is the sign that it
  // did not fit.
  EXPECT_EQ(engine::detail::FallbackToCharsForTest(buf, buf + sizeof buf, 0.125f), buf + sizeof buf);
}

TEST(NumberText, ReadsOnlyPlainDecimalNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    size_t used;
  };
  // Reading stops at the first character that cannot continue the number: "0x10" gives 0 with one
  // character used, and "-0.25x" uses five. Leading blanks and a plus sign are refused, and
  // "1e999" fails because it exceeds the range of double.
  const Case cases[] = {{"2.5", true, 2.5, 3},    {"-0.25x", true, -0.25, 5}, {"1e3", true, 1000, 3},
                        {".5", true, 0.5, 2},     {"0x10", true, 0, 1},       {" 1", false, 0, 0},
                        {"+1", false, 0, 0},      {"", false, 0, 0},          {"abc", false, 0, 0},
                        {"1e999", false, 0, 5}};
  for (const Case& c : cases) {
    // No row expects -7, so an accepted text that leaves the value unwritten is noticed.
    double v = -7;
    const char* end = c.text + std::strlen(c.text);
    auto r = engine::FromChars(c.text, end, v);
    EXPECT_EQ(r.ec == std::errc(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(size_t(r.ptr - c.text), c.used) << c.text;
    }
  }
}

}  // namespace
