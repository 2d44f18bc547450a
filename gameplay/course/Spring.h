// One grid point of a trampoline: a body held by a spring joint above the spring's own
// position, whose neighbours' heights are drawn towards its own each frame (six times
// more strongly downwards than upwards).
//
// A grid at rest sleeps: a sleeping neighbour is not pushed for a height difference too
// small to see, and a spring whose body and neighbours all sleep, with nothing left to
// even out, does nothing at all. A body that moves (the soldier lands, a neighbour
// springs) wakes its neighbours through its pushes.
//
// The template holds the body (a rigid body, a collider and the spring joint) among the
// spring's children.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"

class Spring final : public engine::Component {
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
  // The neighbours as the grid that made this spring knows them (each a body and the spring
  // holding it), instead of the sphere query of a spring on its own.
  struct Neighbor {
    engine::Rigidbody* body = nullptr;
    Spring* spring = nullptr;
  };
  void SetNeighbors(const std::vector<Neighbor>& given);

  // The velocity change of a neighbour, with d this body's height minus the neighbour's.
  static float NeighborPull(float d, float neighborForce) { return d * neighborForce * (d < 0 ? 0.03f : 0.005f); }
  // Height differences below this (a millimetre: no one sees it on the surface) do not
  // wake a sleeping neighbour.
  static constexpr float kRestTolerance = 1e-3f;

  void Start() override;
  void Update() override;

  // The body's world height; read once for all the neighbours that look at it while
  // nothing moves.
  float Height() const { return HeightAt(engine::GameObject::transformSerial()); }
  // The same, given the transform serial now.
  float HeightAt(unsigned serial) const { return serial == heightSerial_ ? height_ : ReadHeight(serial); }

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
  float ReadHeight(unsigned serial) const;
  bool AllAsleep(const engine::Rigidbody& own) const;
  engine::SpringJoint* Joint() const;
  // The neighbours' bodies, found once with the neighbours.
  std::vector<engine::Ref<engine::Rigidbody>> neighborBodies_;
  // The neighbour's spring where the body is a spring's own, else empty.
  std::vector<engine::Ref<Spring>> neighborSprings_;
  // The height last read and the transform serial it was read at.
  mutable float height_ = 0;
  mutable unsigned heightSerial_ = ~0u;
  // Every height difference was below kRestTolerance when last looked at.
  bool settled_ = false;
  // The world's wake count when it last found itself and its neighbours asleep.
  unsigned quietAt_ = ~0u;
};
