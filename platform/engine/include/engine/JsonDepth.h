// How deeply a JSON text nests. The parser itself is iterative, but copying, printing and
// walking a parsed document recurse once per level: a file nested a hundred thousand levels
// deep would overflow the stack there. Readers refuse such text, counting the levels as
// they parse (ParseJsonWithin), or before parsing when they read no document.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects our readers accept; designer data and every
// reply we read stays far below it.
inline constexpr int kMaxJsonDepth = 256;

// True when the arrays and objects of `text` nest at most `maxDepth` levels deep.
// Brackets inside strings do not count. Says nothing else about the text's validity.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses `text` into `out` in one pass, as J::parse does (its exceptions included), but
// stops at the first array or object deeper than `maxDepth`: false then, `out` left null.
// For nlohmann::json and nlohmann::ordered_json.
template <class J>
bool ParseJsonWithin(std::string_view text, J& out, int maxDepth = kMaxJsonDepth);

}  // namespace engine
