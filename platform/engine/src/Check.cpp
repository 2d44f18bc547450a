#include "engine/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace engine::detail {

bool CheckFailed(const char* condition, std::string_view message, const char* file, int line, bool stop) {
  std::string text = std::string(message) + " (check '" + condition + "' failed at " + file + ":" +
                     std::to_string(line) + ")";
  Log::Error(text);
  if (stop) {
    // Straight to the standard error too: the log may have no sink at all.
    std::fprintf(stderr, "Programmer error: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
  return false;
}

}  // namespace engine::detail
