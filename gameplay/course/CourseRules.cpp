/*
 * Turns a float into text through a small stack buffer.
 */
#include "gameplay/course/CourseRules.h"

#include "engine/NumberText.h"

namespace course {

std::string FormatNumber(float value) {
  char buf[32];
  return std::string(buf, engine::ToChars(buf, buf + sizeof buf, value));
}

}  // namespace course
