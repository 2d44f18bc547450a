// Beside the rewarded-video button's label: while the hourly cap holds rewarded videos
// back, the label tells how long until the next one ("in 12:05"); otherwise it keeps
// the designers' text.
#pragma once

#include <string>

#include "engine/Component.h"

class RewardedVideoWait : public engine::Component {
  ENGINE_COMPONENT(RewardedVideoWait)
 public:
  std::string WaitFormat = "in {0}";

  void Awake() override;
  void Update() override;

  // "{0}" of WaitFormat replaced by minutes:seconds, rounded up to whole seconds.
  static std::string Describe(const std::string& format, double seconds);

  template <class V>
  void VisitFields(V& v) {
    v("WaitFormat", WaitFormat);
  }

 private:
  std::string designed_;
};
