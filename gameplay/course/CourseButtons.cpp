/*
 * Registers seven keys on the virtual buttons: two each for rotating back, rotating front and
 * retrying, and one for the jump.
 */
#include "gameplay/course/CourseButtons.h"

#include "input/VirtualInput.h"

namespace course {

void BindCourseKeys() {
  using input::VirtualInput;
  VirtualInput::BindKey("Space", kJumpButton);
  VirtualInput::BindKey("Left", kRotateBackButton);
  VirtualInput::BindKey("A", kRotateBackButton);
  VirtualInput::BindKey("Right", kRotateFrontButton);
  VirtualInput::BindKey("D", kRotateFrontButton);
  VirtualInput::BindKey("Return", kRetryButton);
  VirtualInput::BindKey("R", kRetryButton);
}

}  // namespace course
