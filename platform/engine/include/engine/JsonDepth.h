// JSON text parsed with a bound on its nesting. The parser itself is iterative, but copying,
// printing and walking a parsed document recurse once per level: a file nested a hundred
// thousand levels deep would overflow the stack there. Readers refuse such text; the levels
// are counted while the text is parsed, so it is read once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/FieldsFwd.h"

namespace engine {

// Deepest nesting of arrays and objects our readers accept; designer data and every
// reply we read stays far below it.
inline constexpr int kMaxJsonDepth = 256;

// Why a text gave no document.
struct JsonFault {
  bool tooDeep = false;  // it nests deeper than the bound (else it is not JSON)
  size_t byte = 0;       // how far the parser read
  std::string message;   // the parser's message, or the bound that was passed
};

// Parses `text` into `out` (Json or OrderedJson) as J::parse does, in one pass, but stops at
// the first array or object deeper than `maxDepth`. False on either fault: `out` is then
// null and `fault`, when given, says which. Throws nothing.
template <class J>
bool ParseJsonWithin(std::string_view text, J& out, JsonFault* fault = nullptr, int maxDepth = kMaxJsonDepth);

}  // namespace engine
