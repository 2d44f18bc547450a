// Floating-point numbers to and from text in the shortest form that reads back the same,
// as std::to_chars / std::from_chars give them. Older standard libraries (the browser
// build's) lack the floating-point overloads; there the same results come from printf and
// strtod in the C locale.
#pragma once

#include <charconv>
#include <system_error>

namespace engine {

// Writes `value`'s shortest round-trip form into [first, last); returns the end.
char* ToChars(char* first, char* last, float value);
char* ToChars(char* first, char* last, double value);

// Reads a decimal number (no leading blanks or '+', no hex) from [first, last).
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine
