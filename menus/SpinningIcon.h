// Turns the picture on its object while the object is shown: the loading screen's busy
// icon. Counts real time, so a slowed game does not slow the spin.
#pragma once

#include "engine/Component.h"

class SpinningIcon : public engine::Component {
  ENGINE_COMPONENT(SpinningIcon)
 public:
  // Clockwise; negative turns the other way.
  float DegreesPerSecond = 300.0f;

  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("DegreesPerSecond", DegreesPerSecond);
  }
};
