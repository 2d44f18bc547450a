// The device's back key: on a desktop, the Escape key.
#pragma once

namespace native {

class BackKey {
 public:
  static bool IsHeld();     // held this frame
  static bool WentDown();   // went down this frame
};

}  // namespace native
