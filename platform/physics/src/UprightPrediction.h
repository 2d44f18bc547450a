// Bullet's prediction of a body's pose one step on, made quickly for the commonest body on a
// course: one that does not turn (its angular velocity is zero) and stands upright (its
// basis is the identity), as a spring's box does. Bullet takes the rotation through a
// quaternion and back (square roots, a cosine, divisions) to arrive at the identity again,
// up to the signs of its zeros. Those signs depend only on the signs of the zeros it starts
// from, so the rotations Bullet's own prediction gives for every such start are asked of it
// once per step length and looked up: the result is Bullet's, bit for bit.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

namespace engine::physics_detail {

class UprightPrediction {
 public:
  // Sets `predicted` to what btRigidBody::predictIntegratedTransform would give over `dt`
  // and returns true, when the body does not turn and stands upright; false otherwise.
  bool Predict(const btRigidBody& body, btScalar dt, btTransform& predicted);

 private:
  void Learn(btScalar dt);

  btScalar dt_ = -1;
  // By the sign bits of the basis' six off-diagonal zeros, then of the angular velocity's three.
  std::array<btMatrix3x3, 512> bases_;
};

}  // namespace engine::physics_detail
