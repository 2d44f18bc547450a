// The gameplay camera: frames the active character from the side while the course runs
// along z, easing after it so that hops and throws do not shake the picture. It holds
// still while there is no character to follow (after a fall, the ragdoll lies in view).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class CourseCamera : public engine::Component {
  ENGINE_COMPONENT(CourseCamera)
 public:
  // Followed object; empty: the gameplay controller's active character.
  engine::Ref<engine::GameObject> Target;
  // Camera position relative to the followed object.
  engine::Vec3 Offset{-12, 2.5f, -2};
  // How quickly the camera catches up, per second (0: it jumps there).
  float FollowRate = 3;

  void Start() override;
  void LateUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("Target", Target);
    v("Offset", Offset);
    v("FollowRate", FollowRate);
  }

 private:
  engine::GameObject* Followed() const;
};
