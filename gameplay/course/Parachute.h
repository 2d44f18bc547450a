// The store's parachute at work, on the soldier: the first fall of a level try that gets
// fast (OpenSpeed downward) opens it. While open, the soldier sinks at SinkSpeed at most,
// his spin dies away and he swings upright, so the landing is a soft, upright one. It
// closes when he stops falling. Once per level try (StorePowers); only when bought.
#pragma once

#include "engine/Component.h"

class Parachute : public engine::Component {
  ENGINE_COMPONENT(Parachute)
 public:
  float OpenSpeed = 9.0f;   // metres a second downward
  float SinkSpeed = 2.5f;   // metres a second downward, at most, while open
  float Uprighting = 6.0f;  // per second: how fast the lean and spin go
  bool isOpen() const { return open_; }

  void FixedUpdate() override;
  void OnDisable() override { open_ = false; }

  template <class V>
  void VisitFields(V& v) {
    v("OpenSpeed", OpenSpeed);
    v("SinkSpeed", SinkSpeed);
    v("Uprighting", Uprighting);
  }

 private:
  bool open_ = false;
};
