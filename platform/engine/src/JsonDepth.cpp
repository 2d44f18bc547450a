/*
 * Scans text once, without parsing it, to check that brackets nest no deeper than a limit, so that
 * overly deep input can be refused before recursive code walks it.
 */
#include "engine/JsonDepth.h"

namespace engine {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // With maxDepth 2, "[[[" fails at the third bracket, while "[[],[]]" passes.
        if (++depth > maxDepth) return false;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace engine
