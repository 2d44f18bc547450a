/*
 * Writes a float as the shortest text that reads back to the same value, unaffected by locale.
 */
#include "gameplay/course/CourseRules.h"

#include <charconv>

namespace course {

std::string FormatNumber(float value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace course
