// The splash's progress bar: the Image beside it fills from empty to full over the
// splash screen's wait, in real time as the wait itself counts.
#pragma once

#include "engine/Component.h"

class SplashProgress : public engine::Component {
  ENGINE_COMPONENT(SplashProgress)
 public:
  // Seconds from empty to full; 0 or less: the splash screen's WaitTime.
  float Duration = 0;

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("Duration", Duration);
  }

 private:
  double started_ = 0;
};
