// The inside of the physics system: the Bullet world and one record per body, collider
// and joint. Components hold a weak reference to the scene and a pointer to their
// record; records are created on enable and dropped on disable.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "Shapes.h"
#include "engine/Ref.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Joints.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"

namespace engine::physics_detail {

class PhysicsScene;
struct BodyRecord;
struct SpringRecord;

// Below these speeds for two seconds a body may sleep (Bullet's defaults are 0.8 and 1.0,
// which stop slow slides; these stop only what is really at rest).
inline constexpr btScalar kLinearSleep = btScalar(0.08);
inline constexpr btScalar kAngularSleep = btScalar(0.1);
// A push that changes a sleeping body's speed by less than this leaves it asleep: a
// thousandth of the speed at which it may fall asleep, far below what anything would show.
inline constexpr btScalar kNegligibleSpeed = kLinearSleep * btScalar(1e-3);

// How many parents an object has.
int HierarchyDepth(const GameObject& o);

// What a Bullet object's user index says its user pointer is.
enum ObjectKind : int { kNone = 0, kColliderObject = 1, kBodyObject = 2 };

struct ColliderRecord {
  // What the sync before every step reads first (see BodyRecord).
  Collider* comp = nullptr;
  BodyRecord* owner = nullptr;
  bool ownerDirty = true;
  bool shapeDirty = true;
  bool trigger = false;
  bool builtOnBody = false;
  bool objectInWorld = false;
  FrictionCombine combine = FrictionCombine::Average;
  float friction = 0.6f, bounciness = 0;
  unsigned version = ~0u;  // the object's transform version when last looked at
  std::shared_ptr<ShapeHolder> shape;
  // Static colliders and triggers are objects of their own; a body's solids are children
  // of the body's shape.
  std::unique_ptr<btCollisionObject> object;
  // What the shape was built from.
  ShapeDesc desc;

  size_t slot = 0;  // its place in the scene's list
  Ref<Collider> ref;
  uint32_t id = 0;
  Vec3 scale{1, 1, 1};
  btTransform pose = btTransform::getIdentity();  // in the owner's object frame, or world
  btTransform inBody = btTransform::getIdentity();  // triggers on a body: in its centre-of-mass frame
  std::vector<ColliderRecord*> ignoredWith;  // the colliders it must not touch
};

// A parent's frame as write-back last used it, for the parent's transform version.
struct ParentFrame {
  const GameObject* parent = nullptr;
  unsigned version = ~0u;
  glm::mat3 invBasis{1.0f};
  Vec3 origin{0, 0, 0};
  Quat invRotation{1, 0, 0, 0};
};

struct BodyRecord {
  // First what every step reads of every awake body, close together: a step walks the
  // bodies several times, and a few cache lines a body are what those walks cost.
  std::unique_ptr<btRigidBody> body;
  Rigidbody* comp = nullptr;
  bool inWorld = false;
  bool kinematic = false;
  bool wasActive = false;
  bool underBody = false;  // another body sits above it in the hierarchy
  bool principalIsIdentity = true;
  bool shapeDirty = true;
  // Continuous pushes waiting for the next step (`pushed`: one was added since the last).
  bool pushed = false;
  bool writtenValid = false;  // `writtenBasis` holds a basis
  unsigned version = ~0u;
  // The last write-back pass that left `version` and `parentFrame` matching the object.
  unsigned checkedPass = ~0u;
  // The component's per-step values, as the last sync read them.
  float drag = 0, angularDrag = 0, maxAngularVelocity = 0;
  btVector3 preStepVelocity{0, 0, 0}, preStepAngular{0, 0, 0};
  // Values in effect.
  float mass = 1;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
  Vec3 inertia{0, 0, 0};  // the designer's moments, or zero
  ParentFrame parentFrame;
  // The body's basis as last written to its object: a body that only moved along keeps
  // its object's rotation as it is.
  btMatrix3x3 writtenBasis;
  std::vector<ColliderRecord*> members;  // every collider it owns, by id

  size_t slot = 0;
  PhysicsScene* scene = nullptr;
  Ref<Rigidbody> ref;
  uint32_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderRecord*> solids;   // by child index of the body's shape
  std::vector<SpringRecord*> springs;    // the springs that pull it
  std::vector<std::shared_ptr<ShapeHolder>> shapesInUse;
  btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object frame
  btTransform principalInv = btTransform::getIdentity();
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};            // per kilogram
  bool hasSolids = false;
  FrictionCombine combine = FrictionCombine::Average;  // the strongest of its solids
  unsigned generation = 0;  // bumps when the centre-of-mass frame changes (joints rebuild)
  int depth = 0;
  btVector3 force{0, 0, 0}, torque{0, 0, 0}, accel{0, 0, 0}, angularAccel{0, 0, 0};
};

struct JointRecord {
  size_t slot = 0;
  Joint* comp = nullptr;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  unsigned genA = 0, genB = 0;
  bool dirty = true;
  // Its connected body left the world: it waits for that body (or another) instead of
  // holding its own body to the world.
  bool orphaned = false;
  std::unique_ptr<btTypedConstraint> constraint;
};

struct SpringRecord {
  size_t slot = 0;
  SpringJoint* comp = nullptr;
  BodyRecord* body = nullptr;  // cached owner; re-found when a body above it comes or goes
  bool resolved = false;
  bool configured = false;
  // Last values seen, so a change can wake a sleeping body.
  Vec3 lastAnchor{0, 0, 0};
  float lastSpring = 0;
};

struct TouchingPair {
  uint64_t key = 0;
  ColliderRecord* a = nullptr;  // lower id
  ColliderRecord* b = nullptr;
  bool trigger = false;
};

class PhysicsScene : public std::enable_shared_from_this<PhysicsScene> {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Joint& j);
  void Remove(Joint& j);
  void Add(SpringJoint& s);
  void Remove(SpringJoint& s);

  // Brings the Bullet world up to date with the components and transforms.
  void Sync();
  // The same for a query: skipped when nothing moved and no record came or went since the
  // last Sync, so that a burst of queries does not walk every record each time.
  void SyncForQuery();
  void Step(float dt);

  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, bool includeTriggers);
  std::vector<Collider*> OverlapBounds(const Vec3& min, const Vec3& max, bool includeTriggers);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, bool includeTriggers, RaycastHit& hit);

  // No body, collider, joint or spring is registered.
  bool empty() const { return bodies_.empty() && colliders_.empty() && joints_.empty() && springs_.empty(); }
  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  PhysicsWorld::Stats stats() const;

  // For the filter and the queries: the collider a Bullet object (and child index) stands for.
  static ColliderRecord* Resolve(const btCollisionObject* o, int childIndex);
  // Whether two Bullet objects may touch at all.
  static bool MayTouch(const btCollisionObject* a, const btCollisionObject* b);
  // Pairs of colliders told to pass through each other (IgnoredPairs.cpp).
  void SetIgnored(Collider& a, Collider& b, bool ignore);
  bool IsIgnored(const Collider& a, const Collider& b) const;
  // Every collider pair between the two Bullet objects is ignored.
  bool Ignores(const btCollisionObject* a, const btCollisionObject* b) const;

  // Wakes a body; every wake goes through here, so that a step knows it has work.
  void Activate(BodyRecord& b);
  // Something that may move a body or change its contacts happened (a body woke, an
  // object moved or came or went): the next step must run.
  void Stir() { stirred_ = true; }
  // A continuous push waits for the next step.
  void NoteForce() { forcesPending_ = true; }
  // The steps that ran. While the count stays the same, nothing moved under physics.
  unsigned simulatedSteps() const { return simulatedSteps_; }
  // How often a sleeping body woke (or one came into the world). While the count stays
  // the same, every body that was asleep still is.
  unsigned wakes() const { return wakes_; }

  // Rigidbody operations.
  // Wakes a sleeping body for a push of dv (linear) and dw (angular) it would feel.
  void WakeBody(BodyRecord& b, const btVector3& dv, const btVector3& dw);
  void ApplyVelocityChange(BodyRecord& b, const btVector3& dv, const btVector3& dw);

 private:
  BodyRecord* FindOwner(const GameObject& o) const;
  // Bodies in hierarchy order (parents first), when one came or went.
  void SortBodies();
  void Attach(ColliderRecord& c, BodyRecord& b);
  void SetSpringBody(SpringRecord& s, BodyRecord* b);

  // A collider's sync, phase by phase. Each says whether the Bullet object carrying the
  // collider must be taken out of the world and put back.
  void SyncCollider(ColliderRecord& c, bool anyMoved);
  bool SyncColliderSettings(ColliderRecord& c);
  // Notes a move by code (and a new scale); true when it moved.
  bool SyncColliderScale(ColliderRecord& c);
  // Finds the body it belongs to; true when that changed.
  bool SyncColliderOwner(ColliderRecord& c);
  bool SyncColliderShape(ColliderRecord& c);
  void SyncColliderPose(ColliderRecord& c, bool ownerChanged);
  // Static colliders and triggers are Bullet objects of their own.
  void SyncColliderObject(ColliderRecord& c, bool replace, bool moved);
  void SyncBody(BodyRecord& b, bool anyMoved);
  void RebuildBody(BodyRecord& b);
  void ApplyMassAndMode(BodyRecord& b);
  void PushBodyPose(BodyRecord& b);
  void SyncJoint(JointRecord& j);
  void BuildJoint(JointRecord& j, BodyRecord* a, BodyRecord* b);
  void DropJointsOf(BodyRecord& b);
  void AddBodyToWorld(BodyRecord& b);
  void RemoveBodyFromWorld(BodyRecord& b);
  void AddObjectToWorld(ColliderRecord& c);
  void RemoveObjectFromWorld(ColliderRecord& c);
  void ForgetIgnored(ColliderRecord& c);
  // Puts the Bullet object that carries the collider back into the world, so that its
  // pairs are filtered anew.
  void Refilter(ColliderRecord& c);
  void Detach(ColliderRecord& c);
  // Wakes the sleeping bodies touching a collider that goes away or is moved by code.
  void WakeTouching(const ColliderRecord& c);

  void ApplyForces(float dt);
  void ApplySprings(float dt);
  // The spring's two bodies (b: none when it holds to a world point); false when it
  // cannot act this step.
  bool SpringBodies(SpringRecord& rec, BodyRecord*& a, BodyRecord*& b);
  // False when both ends rest and the spring did not change, so it has nothing to do.
  bool SpringNeedsStep(SpringRecord& rec, const BodyRecord& a, const BodyRecord* b);
  void ConfigureConnectedAnchor(SpringRecord& rec, const btVector3& bodyAnchor, const BodyRecord* b);
  // Nothing is awake, nothing was pushed, moved, added or removed since the last step
  // that ran: stepping would change nothing and report nothing.
  bool Quiet() const { return !stirred_ && !forcesPending_ && awake_ == 0; }
  void WriteBack();
  void UpdateContacts();

  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // parents before children
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<std::unique_ptr<SpringRecord>> springs_;
  bool bodyOrderDirty_ = false;
  uint32_t nextId_ = 1;
  int steps_ = 0;

  std::vector<TouchingPair> touching_;  // by key
  std::unordered_set<uint64_t> ignored_;  // pair keys of collider ids
  // Skipping steps at rest: see Quiet().
  bool stirred_ = true;
  bool forcesPending_ = false;
  int awake_ = 0;  // dynamic bodies awake after the last step that ran
  bool triggersFollow_ = true;  // a body moved: the triggers on bodies follow at the next sync
  unsigned simulatedSteps_ = 0;
  unsigned wakes_ = 0;
  // The watched transform serial the records are up to date with: while it holds, no
  // object with a record moved and their transform checks are skipped.
  unsigned syncedSerial_ = 0;
  bool recordsChanged_ = true;  // a record came or went since the last Sync
  // Write-back passes so far, and the watched serial at the end of the last one: while it
  // holds, no object moved since, and the bodies that pass checked need no new look.
  unsigned writeBackPass_ = 0;
  unsigned writeBackSerial_ = ~0u;
  std::vector<ColliderRecord*> riders_;  // triggers on bodies in the world, gathered by Sync
};

inline void PhysicsScene::Activate(BodyRecord& b) {
  if (!b.body->isActive()) ++wakes_;
  b.body->activate(true);
  stirred_ = true;
}

}  // namespace engine::physics_detail
