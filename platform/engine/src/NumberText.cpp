/*
 * Turns floating-point numbers into text and back independently of the locale where the standard
 * library has the floating-point overloads of to_chars and from_chars. Where it lacks them,
 * snprintf and strtod are used and their results shaped to match. The choice is made at compile
 * time, separately for each direction and type.
 */
#include "engine/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {

namespace {

template <class T>
concept HasFloatToChars = requires(char* p, T v) { std::to_chars(p, p, v); };

// The shortest digits that read back as `value`, laid out as std::to_chars lays them out:
// plain or scientific, whichever is shorter (plain on a tie).
template <class T>
char* FallbackToChars(char* first, char* last, T value) {
  char buf[64];
  if (std::isnan(value)) {
    std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-0" : "0");
  } else {
    // This many digits (9 for float, 17 for double) always read back exactly, so the loop stops
    // there without testing.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char sci[48];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      // Compared in T's own precision: 0.1f is done after one digit, though its value as a double
      // differs from 0.1.
      if (static_cast<T>(std::strtod(sci, nullptr)) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    // sci: [-]d[.ddd]e[+-]xx
    const char* p = sci;
    std::string mantissa, sign;
    if (*p == '-') sign = "-", ++p;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') mantissa += *p;
    // p stands on the 'e', so this reads the signed exponent after it.
    int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    std::string scientific = sign + mantissa.substr(0, 1);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += e;
    std::string plain = sign;
    const int n = static_cast<int>(mantissa.size());
    if (exponent < 0) {
      // 0.00015 has mantissa "15" and exponent -4: three zeros give "0.00015". That ties with
      // "1.5e-04" at 7 characters, so plain wins.
      plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= n) {
      // A whole number: of the plain forms that read back, to_chars writes the exact value.
      char whole[400];
      // The largest double has 309 digits, which fits. For 100000 the plain form has 6 characters
      // and loses to "1e+05".
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
      plain = whole;
    } else {
      // The point falls inside the digits: "12345" with exponent 2 becomes "123.45".
      plain += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." + mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    const std::string& best = plain.size() <= scientific.size() ? plain : scientific;
    // The winner is no longer than the scientific form, which takes at most 24 characters, so it
    // fits in buf.
    std::snprintf(buf, sizeof buf, "%s", best.c_str());
  }
  const size_t len = std::strlen(buf);
  // With too little room nothing is written and `last` is returned, as std::to_chars does with its
  // pointer. No terminator is added in either case.
  if (static_cast<size_t>(last - first) < len) return last;
  std::memcpy(first, buf, len);
  return first + len;
}

template <class T>
char* AnyToChars(char* first, char* last, T value) {
  // The discarded branch isn't instantiated, so a missing overload doesn't break the build.
  if constexpr (HasFloatToChars<T>) {
    return std::to_chars(first, last, value).ptr;
  } else {
    return FallbackToChars(first, last, value);
  }
}

template <class T>
concept HasFloatFromChars = requires(const char* p, T& v) { std::from_chars(p, p, v); };

template <class T>
std::from_chars_result AnyFromChars(const char* first, const char* last, T& value) {
  if constexpr (HasFloatFromChars<T>) {
    return std::from_chars(first, last, value);
  } else {
    // strtod takes more than from_chars does: blanks, '+', hex and "0x" forms are refused first.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool digitOrDot = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!digitOrDot && !word) return {first, std::errc::invalid_argument};
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
      // As from_chars reads it, "0x1F" is the number 0 followed by unread text that starts at the
      // 'x'.
      value = 0;
      return {p + 1, std::errc()};
    }
    std::string text(first, last);  // strtod needs a terminated string
    // strtod sets errno on a range error but never clears it, so an old ERANGE would be taken for
    // a new one.
    errno = 0;
    char* end = nullptr;
    const T parsed = static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stop position over from the copy to the caller's own range.
    const char* stop = first + (end - text.c_str());
    // `value` is left unchanged here, as it is for invalid text.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
  }
}

}  // namespace

char* ToChars(char* first, char* last, float value) { return AnyToChars(first, last, value); }
char* ToChars(char* first, char* last, double value) { return AnyToChars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return AnyFromChars(first, last, value);
}

namespace detail {
// For the tests: the fallback used where the standard library has no floating-point to_chars.
char* FallbackToCharsForTest(char* first, char* last, float value) { return FallbackToChars(first, last, value); }
char* FallbackToCharsForTest(char* first, char* last, double value) { return FallbackToChars(first, last, value); }
}  // namespace detail

}  // namespace engine
