// A spring from its body to a connected anchor: a zero-length spring when min and max
// distance are 0, otherwise a spring that acts only outside [minDistance, maxDistance].
// Applied by the physics layer each step as a force (stiffness x displacement - damping x
// velocity), integrated implicitly so that stiff springs on light bodies stay stable.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "physics/Rigidbody.h"

namespace engine {

namespace physics_detail {
class PhysicsScene;
struct SpringRecord;
}  // namespace physics_detail

class SpringJoint : public Component {
  ENGINE_COMPONENT(SpringJoint)
 public:
  ~SpringJoint() override;

  Ref<Rigidbody> connectedBody;  // none: the anchor is a point in the world
  Vec3 anchor{0, 0, 0};           // on the body, in its object's frame
  // World point, or a point in the connected body's object frame when there is one.
  Vec3 connectedAnchor{0, 0, 0};
  // When set, the connected anchor is taken from where the body's anchor is when the
  // spring is first stepped.
  bool autoConfigureConnectedAnchor = false;
  float spring = 10.0f;  // stiffness, N/m
  float damper = 0.2f;   // N s/m
  float minDistance = 0.0f;
  float maxDistance = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("connectedBody", connectedBody);
    v("anchor", anchor);
    v("connectedAnchor", connectedAnchor);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    v("spring", spring);
    v("damper", damper);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::PhysicsScene;
  std::weak_ptr<physics_detail::PhysicsScene> scene_;
  physics_detail::SpringRecord* record_ = nullptr;
};

}  // namespace engine
