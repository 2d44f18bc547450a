// A booster's chevrons running upwards: the children of its object rise through the band
// from Bottom to Top at Speed and start again at the bottom, evenly spaced, swelling in
// the middle of the band and shrinking towards its ends, so they seem to flow up.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class RisingChevrons : public engine::Component {
  ENGINE_COMPONENT(RisingChevrons)
 public:
  float Speed = 1.2f;  // metres per second, scaled time
  float Bottom = 0.3f;
  float Top = 2.3f;

  void Start() override;
  void Update() override;

  // Where child `index` of `count` stands `phase` (0..1) through its cycle: its height
  // and its size (0 at the band's ends, 1 in the middle).
  engine::Vec2 Place(int index, int count, float phase) const;

  template <class V>
  void VisitFields(V& v) {
    v("Speed", Speed);
    v("Bottom", Bottom);
    v("Top", Top);
  }

 private:
  void Arrange();
  float phase_ = 0;
  std::vector<engine::Vec3> scales_;
};
