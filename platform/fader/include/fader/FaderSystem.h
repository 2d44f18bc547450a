// Draws the live fader's cover: in the Render phase, one full-screen quad at the end
// of the render system's 2D list, after the interface (which fills the list during
// LateUpdate), just before the renderer draws and clears it.
//
// That needs this system's Render to run before the renderer's. Systems run in the
// order they were made, so the fader's system is made first in every world, as the
// world starts (see FaderSystem.cpp); a renderer that drew first is reported once.
#pragma once

#include "engine/World.h"

namespace fader {

class FaderSystem : public engine::System {
 public:
  static FaderSystem& Get();

  void LateUpdate() override;
  void Render() override;

  // Quads added to the 2D list so far (tests).
  long long coversDrawn() const { return coversDrawn_; }

 private:
  long long framesBefore_ = -1;  // the renderer's frame count before this frame's Render phase
  bool warned_ = false;
  long long coversDrawn_ = 0;
};

}  // namespace fader
