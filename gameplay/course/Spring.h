// One grid point of a trampoline: a body held by a spring joint above the spring's own
// position, whose neighbours' heights are drawn towards its own each frame (six times
// more strongly downwards than upwards).
//
// The template holds the body (a rigid body, a collider and the spring joint) among the
// spring's children.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"

class Spring : public engine::Component {
  ENGINE_COMPONENT(Spring)
 public:
  float springMax = 5;
  float force = 100;
  std::vector<engine::Ref<engine::GameObject>> neighbors;
  float neighborForce = 500;
  bool doOnce = false;
  engine::Ref<engine::Rigidbody> rb;
  float dist = 1;

  // Stiffness of the joint and strength of the neighbour coupling.
  void SetForce(float newForce, float newNeighbor);

  // The velocity change of a neighbour, with d this body's height minus the neighbour's.
  static float NeighborPull(float d, float neighborForce) { return d * neighborForce * (d < 0 ? 0.03f : 0.005f); }

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("springMax", springMax);
    v("force", force);
    v("neighbors", neighbors);
    v("neighborForce", neighborForce);
    v("doOnce", doOnce);
    v("rb", rb);
    v("dist", dist);
  }

 private:
  void GatherNeighbors();
  engine::SpringJoint* Joint() const;
  // The neighbours' bodies, found once with the neighbours.
  std::vector<engine::Ref<engine::Rigidbody>> neighborBodies_;
};
