// The gameplay camera: frames the active character from the side while the course runs
// along z, easing after it so that hops and throws do not shake the picture. It holds
// still while there is no character to follow (after a fall, the ragdoll lies in view).
// A screen taller than wide shows much less of the course sideways at the same field of
// view, so there the camera stands farther back, leads less and opens its view a little.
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
  // On a portrait screen: the position relative to the followed object, and the camera's
  // vertical field of view in degrees (0 keeps the camera's own).
  engine::Vec3 PortraitOffset{-15, 2.2f, -1};
  float PortraitFieldOfView = 62;

  // The offset in use for this screen (fixed at Start: the orientation is fixed for the run).
  engine::Vec3 CurrentOffset() const { return portrait_ ? PortraitOffset : Offset; }

  void Start() override;
  void LateUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("Target", Target);
    v("Offset", Offset);
    v("FollowRate", FollowRate);
    v("PortraitOffset", PortraitOffset);
    v("PortraitFieldOfView", PortraitFieldOfView);
  }

 private:
  engine::GameObject* Followed() const;
  bool portrait_ = false;
};
