#include "IslandBatches.h"

namespace engine::physics_detail {

void IslandBatches::Begin(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
                          btIDebugDraw* debugDraw, btTypedConstraint** sorted, int count) {
  info_ = &info;
  solver_ = &solver;
  dispatcher_ = &dispatcher;
  debugDraw_ = debugDraw;
  sorted_ = sorted;
  count_ = count;
  cursor_ = 0;
  bodies_.resize(0);
  manifolds_.resize(0);
  joints_.resize(0);
}

void IslandBatches::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, int islandId) {
  if (islandId < 0) {
    // Islands not split: everything in one go.
    solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, count_ ? sorted_ : nullptr, count_, *info_,
                        debugDraw_, dispatcher_);
    return;
  }
  // The joints are sorted by island and the islands come by rising id; should one come
  // out of order, the search starts over.
  if (cursor_ > 0 && JointIsland(sorted_[cursor_ - 1]) > islandId) cursor_ = 0;
  while (cursor_ < count_ && JointIsland(sorted_[cursor_]) < islandId) ++cursor_;
  const int first = cursor_;
  while (cursor_ < count_ && JointIsland(sorted_[cursor_]) == islandId) ++cursor_;
  const int joints = cursor_ - first;
  btTypedConstraint** start = joints ? sorted_ + first : nullptr;

  if (info_->m_minimumSolverBatchSize <= 1) {
    solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, start, joints, *info_, debugDraw_, dispatcher_);
    return;
  }
  for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
  for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
  for (int i = 0; i < joints; ++i) joints_.push_back(start[i]);
  // A batch is solved once it holds more than the solver's batch size of joints and contacts.
  if (joints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) Flush();
}

void IslandBatches::Flush() {
  solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                      manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                      joints_.size() ? &joints_[0] : nullptr, joints_.size(), *info_, debugDraw_, dispatcher_);
  bodies_.resize(0);
  manifolds_.resize(0);
  joints_.resize(0);
}

}  // namespace engine::physics_detail
