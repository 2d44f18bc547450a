// The "Aim guide" setting on a settings panel: put it on a button; its first text shows
// the setting ("LEVELS 1-3" until the player chooses, then "ON" or "OFF") and each tap
// changes it: from the default to off, then between on and off. The choice is a
// preference, read by the aim guide at the start of each hop or try.
#pragma once

#include <string>

#include "engine/Component.h"

class AimGuideSwitch : public engine::Component {
  ENGINE_COMPONENT(AimGuideSwitch)
 public:
  std::string DefaultWords = "LEVELS 1-3";
  std::string OnWords = "ON";
  std::string OffWords = "OFF";

  template <class V>
  void VisitFields(V& v) {
    v("DefaultWords", DefaultWords);
    v("OnWords", OnWords);
    v("OffWords", OffWords);
  }

  void Start() override;
  void Toggle();
  // The words for the setting as stored now.
  std::string Words() const;

 private:
  void Show();
};
