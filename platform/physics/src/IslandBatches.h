// Hands the simulation islands of a step to the constraint solver in batches, as Bullet's
// own island callback does (the same islands, bodies, contacts and joints, in the same order
// and the same batches), but finds each island's joints with a cursor over the joints sorted
// by island. Bullet's looks through all the joints for every island: with hundreds of
// islands (a trampoline's boxes each make one) and a few ragdolls' joints, that search was a
// good part of the solver's time.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine::physics_detail {

// The island a joint belongs to: its first body's, or (that one static) its second's.
inline int JointIsland(const btTypedConstraint* c) {
  const int a = c->getRigidBodyA().getIslandTag();
  return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

class IslandBatches final : public btSimulationIslandManager::IslandCallback {
 public:
  // `sorted`: the world's joints in the order the sort by island left them.
  void Begin(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
             btIDebugDraw* debugDraw, btTypedConstraint** sorted, int count);
  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override;
  // Solves what is still waiting for a full batch.
  void Flush();

 private:
  btContactSolverInfo* info_ = nullptr;
  btConstraintSolver* solver_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btIDebugDraw* debugDraw_ = nullptr;
  btTypedConstraint** sorted_ = nullptr;
  int count_ = 0;
  int cursor_ = 0;  // islands arrive by rising id: the joints before it belong to earlier ones
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> joints_;
};

}  // namespace engine::physics_detail
