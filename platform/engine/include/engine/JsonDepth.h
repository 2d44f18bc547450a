// How deeply a JSON text nests, found without parsing it. The parser itself is iterative,
// but copying, printing and walking a parsed document recurse once per level: a file
// nested a hundred thousand levels deep would overflow the stack there. Readers refuse
// such text before parsing it.
#pragma once

#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects our readers accept; designer data and every
// reply we read stays far below it.
inline constexpr int kMaxJsonDepth = 256;

// True when the arrays and objects of `text` nest at most `maxDepth` levels deep.
// Brackets inside strings do not count. Says nothing else about the text's validity.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
