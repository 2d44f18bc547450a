#include "UprightPrediction.h"

#include <cmath>

namespace engine::physics_detail {

namespace {

// The off-diagonal entries, in the order their sign bits are numbered.
constexpr int kOffDiagonal[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};

// The index of the start's zeros, or -1 when the basis is not the identity or the body turns.
int Pattern(const btMatrix3x3& m, const btVector3& w) {
  if (m[0][0] != 1 || m[1][1] != 1 || m[2][2] != 1 || w.x() != 0 || w.y() != 0 || w.z() != 0) return -1;
  int bits = 0;
  for (int i = 0; i < 6; ++i) {
    const btScalar v = m[kOffDiagonal[i][0]][kOffDiagonal[i][1]];
    if (v != 0) return -1;
    bits |= int(std::signbit(v)) << i;
  }
  bits |= int(std::signbit(w.x())) << 6 | int(std::signbit(w.y())) << 7 | int(std::signbit(w.z())) << 8;
  return bits;
}

}  // namespace

void UprightPrediction::Learn(btScalar dt) {
  btEmptyShape shape;
  btRigidBody probe(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape, btVector3(1, 1, 1)));
  for (int bits = 0; bits < 512; ++bits) {
    btMatrix3x3 m = btMatrix3x3::getIdentity();
    for (int i = 0; i < 6; ++i) m[kOffDiagonal[i][0]][kOffDiagonal[i][1]] = (bits >> i & 1) ? btScalar(-0.0) : btScalar(0);
    const btVector3 w((bits >> 6 & 1) ? btScalar(-0.0) : btScalar(0), (bits >> 7 & 1) ? btScalar(-0.0) : btScalar(0),
                      (bits >> 8 & 1) ? btScalar(-0.0) : btScalar(0));
    probe.setWorldTransform(btTransform(m, btVector3(0, 0, 0)));
    probe.setLinearVelocity(btVector3(0, 0, 0));
    probe.setAngularVelocity(w);
    btTransform out;
    probe.predictIntegratedTransform(dt, out);
    bases_[size_t(bits)] = out.getBasis();
  }
  dt_ = dt;
}

bool UprightPrediction::Predict(const btRigidBody& body, btScalar dt, btTransform& predicted) {
  const btTransform& now = body.getWorldTransform();
  const int bits = Pattern(now.getBasis(), body.getAngularVelocity());
  if (bits < 0) return false;
  if (dt != dt_) Learn(dt);
  // The position moves as Bullet moves it: the same operations on the same values.
  predicted.setOrigin(now.getOrigin() + body.getLinearVelocity() * dt);
  predicted.setBasis(bases_[size_t(bits)]);
  return true;
}

}  // namespace engine::physics_detail
