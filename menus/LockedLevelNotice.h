// A tap on a locked level button answers: the button shakes for a moment and the
// screen's notice says what opens the level. The level selection puts one on each of
// its buttons; a locked button is not interactable, so the tap reaches only this.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Pointer.h"

class LockedLevelNotice : public engine::Component, public ui::PointerHandler {
  ENGINE_COMPONENT(LockedLevelNotice)
 public:
  float ShakeSeconds = 0.4f;  // real time
  float ShakePixels = 14.0f;
  float ShakesPerSecond = 18.0f;
  // Asked on a tap while the button is locked (the level selection says why).
  std::function<void()> onLockedTap;

  // What a tap on the locked button does.
  void Shake();
  bool shaking() const { return since_ >= 0; }

  template <class V>
  void VisitFields(V& v) {
    v("ShakeSeconds", ShakeSeconds);
    v("ShakePixels", ShakePixels);
    v("ShakesPerSecond", ShakesPerSecond);
  }

  void OnPointerClick(const ui::PointerEventData&) override;
  void Update() override;
  void OnDisable() override { Settle(); }

 private:
  void Settle();
  double since_ = -1;
  engine::Vec2 rest_{0, 0};
};
