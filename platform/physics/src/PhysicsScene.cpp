#include "PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "Convert.h"
#include "IslandBatches.h"
#include "UprightPrediction.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine::physics_detail {

namespace {

constexpr btScalar kPoseTolerance = btScalar(1e-4);

FrictionCombine CombineOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kColliderObject:
      return static_cast<const ColliderRecord*>(o->getUserPointer())->combine;
    case kBodyObject:
      return static_cast<const BodyRecord*>(o->getUserPointer())->combine;
    default:
      return FrictionCombine::Average;
  }
}

// Materials combine as the sides ask (the average unless one says otherwise), not as
// Bullet's product.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const btScalar fa = a->getFriction(), fb = b->getFriction();
  switch (std::max(CombineOf(a), CombineOf(b))) {
    case FrictionCombine::Minimum:
      return std::min(fa, fb);
    case FrictionCombine::Multiply:
      return fa * fb;
    case FrictionCombine::Maximum:
      return std::max(fa, fb);
    case FrictionCombine::Average:
      break;
  }
  return (fa + fb) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Bullet predicts every non-static body's motion each step, sleeping or not, applies its
// own damping (ours is applied before the step, so Bullet's is always zero) and predicts
// once more for swept contacts. Here the first is done for awake bodies only and the
// last for the bodies that asked for swept tests: a good part of a step on a course that
// is mostly at rest. The predictions of upright bodies that do not turn are made quickly,
// with Bullet's results (UprightPrediction).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      if (!upright_.Predict(*body, timeStep, body->getInterpolationWorldTransform()))
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }
  // Bullet's own, body by body in the same order; a body without swept tests that does not
  // turn and stands upright takes its new pose from the quick prediction.
  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution) return btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdSquareMotionThreshold() == 0 &&
          upright_.Predict(*body, timeStep, predicted)) {
        body->setHitFraction(1);
        body->proceedToTransform(predicted);
      } else {
        integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
      }
    }
  }
  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    swept_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() > 0) swept_.push_back(m_nonStaticRigidBodies[i]);
    if (!swept_.empty()) createPredictiveContactsInternal(swept_.data(), static_cast<int>(swept_.size()), timeStep);
  }
  // Bullet's own, with the islands handed to the solver by IslandBatches.
  void solveConstraints(btContactSolverInfo& info) override {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    // The sort Bullet makes, so that the joints come out in the same order.
    m_sortedConstraints.quickSort(
        [](const btTypedConstraint* a, const btTypedConstraint* b) { return JointIsland(a) < JointIsland(b); });
    islands_.Begin(info, *m_constraintSolver, *getDispatcher(), getDebugDrawer(),
                   m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr, m_sortedConstraints.size());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
    islands_.Flush();
    m_constraintSolver->allSolved(info, getDebugDrawer());
  }

 private:
  std::vector<btRigidBody*> swept_;
  IslandBatches islands_;
  UprightPrediction upright_;
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsScene& scene) : scene_(scene) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return PhysicsScene::MayTouch(a, b) && !scene_.Ignores(a, b);
  }

 private:
  const PhysicsScene& scene_;
};

// Sets an object's world pose with one walk up its parents (SetPosition and SetRotation
// make one each, and a full matrix inverse). The parent's inverse frame is kept while the
// parent stays where it was and nothing but this write moved the object (a new parent
// moves it).
// With `q` null the object keeps its rotation (the body turned not at all since the last
// write, and nothing else moved the object or its parent).
// `parentVersion` is the parent's transform version (the caller has it at hand).
void SetWorldPose(GameObject& o, const Vec3& p, const Quat* q, ParentFrame& f, bool untouched,
                  unsigned parentVersion) {
  const GameObject* parent = o.parent();
  if (!parent) {
    o.SetLocalPosition(p);
    if (q) o.SetLocalRotation(*q);
    return;
  }
  const unsigned v = parentVersion;
  if (!untouched || f.parent != parent || f.version != v) {
    const Mat4 m = parent->localToWorld();
    f.invBasis = glm::inverse(glm::mat3(m));
    f.origin = Vec3(m[3]);
    f.invRotation = glm::inverse(parent->rotation());
    f.parent = parent;
    f.version = v;
  }
  o.SetLocalPosition(f.invBasis * (p - f.origin));
  // Canonical locally too, so a child of an unrotated parent reads w >= 0 both ways.
  if (q) o.SetLocalRotation(CanonicalQuat(f.invRotation * *q));
}

btTransform ColliderPose(const GameObject& o, const ShapeDesc& d) {
  Vec3 p = d.kind == ShapeDesc::Kind::Mesh ? o.position() : o.TransformPoint(d.center);
  return MakeTransform(p, o.rotation());
}

struct Side {
  const BodyRecord* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  bool hasShape = false;
};

Side SideOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kBodyObject: {
      auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
      return {b, false, !b->kinematic, b->hasSolids};
    }
    case kColliderObject: {
      auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
      return {c->owner, c->trigger, c->owner && !c->owner->kinematic, true};
    }
    default:
      return {};
  }
}

}  // namespace

PhysicsScene::PhysicsScene() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Static objects keep their bounds until we move them (we tell Bullet when).
  world_->setForceUpdateAllAabbs(false);
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

PhysicsScene::~PhysicsScene() {
  for (auto& j : joints_) {
    if (j->constraint) world_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->comp->record_ = nullptr;
  }
  for (auto& s : springs_) s->comp->record_ = nullptr;
  for (auto& c : colliders_) {
    RemoveObjectFromWorld(*c);
    c->comp->record_ = nullptr;
  }
  for (auto& b : bodies_) {
    RemoveBodyFromWorld(*b);
    b->comp->record_ = nullptr;
  }
  joints_.clear();
  springs_.clear();
  colliders_.clear();
  bodies_.clear();
}

bool PhysicsScene::MayTouch(const btCollisionObject* a, const btCollisionObject* b) {
  Side sa = SideOf(a), sb = SideOf(b);
  if (!sa.hasShape || !sb.hasShape) return false;
  if (sa.body && sa.body == sb.body) return false;
  // A trigger contact needs a body on one side; a solid one a moving (dynamic) body.
  if (sa.trigger || sb.trigger) return sa.body || sb.body;
  return sa.dynamic || sb.dynamic;
}

ColliderRecord* PhysicsScene::Resolve(const btCollisionObject* o, int childIndex) {
  switch (o->getUserIndex()) {
    case kColliderObject:
      return static_cast<ColliderRecord*>(o->getUserPointer());
    case kBodyObject: {
      auto* b = static_cast<BodyRecord*>(o->getUserPointer());
      if (b->solids.empty()) return nullptr;
      if (!b->compound || childIndex < 0) return b->solids[0];
      return childIndex < static_cast<int>(b->solids.size()) ? b->solids[static_cast<size_t>(childIndex)] : nullptr;
    }
    default:
      return nullptr;
  }
}

// ---- synchronisation ----------------------------------------------------------------

void PhysicsScene::SyncForQuery() {
  if (!recordsChanged_ && syncedSerial_ == GameObject::watchedTransformSerial()) return;
  Sync();
}

void PhysicsScene::Sync() {
  const bool anyMoved = recordsChanged_ || syncedSerial_ != GameObject::watchedTransformSerial();
  riders_.clear();
  for (auto& c : colliders_) {
    SyncCollider(*c, anyMoved);
    if (c->owner && c->objectInWorld) riders_.push_back(c.get());
  }
  SortBodies();
  for (auto& b : bodies_) SyncBody(*b, anyMoved);
  // Triggers on bodies ride along with them (when a body may have moved).
  if (triggersFollow_ || stirred_) {
    triggersFollow_ = false;
    for (ColliderRecord* c : riders_) {
      if (!c->owner->inWorld) continue;
      c->object->setWorldTransform(c->owner->body->getWorldTransform() * c->inBody);
      world_->updateSingleAabb(c->object.get());
    }
  }
  for (auto& j : joints_) SyncJoint(*j);
  syncedSerial_ = GameObject::watchedTransformSerial();
  recordsChanged_ = false;
}

void PhysicsScene::SyncCollider(ColliderRecord& c, bool anyMoved) {
  bool replace = SyncColliderSettings(c);
  const bool moved = anyMoved && SyncColliderScale(c);
  const bool ownerChanged = c.ownerDirty && SyncColliderOwner(c);
  // Most records have nothing to do each step: the passes below are entered only when
  // their own flags or the state they settle say so.
  const bool meshSide = c.desc.kind == ShapeDesc::Kind::Mesh && c.shape && c.builtOnBody != (c.owner != nullptr);
  replace = ((c.shapeDirty || meshSide) && SyncColliderShape(c)) || ownerChanged || replace;
  if (moved || ownerChanged) SyncColliderPose(c, ownerChanged);
  const bool needObject = c.shape && (!c.owner || c.trigger);
  if (replace || moved || needObject != (c.object != nullptr)) SyncColliderObject(c, replace, moved);
}

bool PhysicsScene::SyncColliderSettings(ColliderRecord& c) {
  Collider& comp = *c.comp;
  bool replace = false;
  if (!comp.Describes(c.desc)) {
    c.desc = comp.Describe();
    c.shapeDirty = true;
  }
  if (comp.isTrigger != c.trigger) {
    c.trigger = comp.isTrigger;
    if (c.owner) c.owner->shapeDirty = true;
    // A collider that changes kind starts over: its pairs end quietly.
    std::erase_if(touching_, [&](const TouchingPair& p) { return p.a == &c || p.b == &c; });
    replace = true;
  }
  if (comp.friction != c.friction || comp.bounciness != c.bounciness || comp.frictionCombine != c.combine) {
    c.friction = comp.friction;
    c.bounciness = comp.bounciness;
    c.combine = comp.frictionCombine;
    if (c.owner) c.owner->shapeDirty = true;
    if (c.object) {
      c.object->setFriction(c.friction);
      c.object->setRestitution(c.bounciness);
    }
  }
  return replace;
}

bool PhysicsScene::SyncColliderScale(ColliderRecord& c) {
  const GameObject& o = c.comp->gameObject();
  const unsigned v = o.transformVersion();
  if (v == c.version) return false;
  c.version = v;
  Vec3 s = o.lossyScale();
  if (s != c.scale) {
    c.scale = s;
    c.shapeDirty = true;
  }
  // Moved by code: it may have changed parents too.
  c.ownerDirty = true;
  return true;
}

bool PhysicsScene::SyncColliderOwner(ColliderRecord& c) {
  if (!c.ownerDirty) return false;
  c.ownerDirty = false;
  BodyRecord* nb = FindOwner(c.comp->gameObject());
  if (nb == c.owner) return false;
  Detach(c);
  if (nb) Attach(c, *nb);
  return true;
}

bool PhysicsScene::SyncColliderShape(ColliderRecord& c) {
  const bool onBody = c.owner != nullptr;
  // A mesh is built differently for a body (convex) and for the world.
  if (c.desc.kind == ShapeDesc::Kind::Mesh && c.shape && c.builtOnBody != onBody) c.shapeDirty = true;
  if (!c.shapeDirty) return false;
  c.shapeDirty = false;
  c.shape = BuildShape(c.desc, c.scale, onBody, c.comp->gameObject().name());
  c.builtOnBody = onBody;
  if (c.owner) c.owner->shapeDirty = true;
  return true;
}

void PhysicsScene::SyncColliderPose(ColliderRecord& c, bool ownerChanged) {
  const btTransform world = ColliderPose(c.comp->gameObject(), c.desc);
  if (!c.owner) {
    c.pose = world;
    return;
  }
  const btTransform rel = PoseOf(c.owner->comp->gameObject()).inverse() * world;
  if (!ownerChanged && SameTransform(rel, c.pose, kPoseTolerance)) return;
  c.pose = rel;
  if (c.trigger)
    c.inBody = c.owner->principalInv * rel;
  else
    c.owner->shapeDirty = true;
}

void PhysicsScene::SyncColliderObject(ColliderRecord& c, bool replace, bool moved) {
  const bool needObject = c.shape && (!c.owner || c.trigger);
  if (!needObject) {
    if (c.object) {
      RemoveObjectFromWorld(c);
      c.object.reset();
    }
    return;
  }
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(kColliderObject);
    c.object->setUserPointer(&c);
    c.object->setFriction(c.friction);
    c.object->setRestitution(c.bounciness);
    replace = true;
  }
  if (replace) {
    RemoveObjectFromWorld(c);
    c.object->setCollisionShape(c.shape->shape.get());
    int flags = 0;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(c.owner && c.owner->inWorld ? c.owner->body->getWorldTransform() * c.inBody : c.pose);
    AddObjectToWorld(c);
    // Triggers on bodies are always awake; static ones sleep like the ground.
    c.object->forceActivationState(c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  } else if (moved && !c.owner) {
    Stir();
    c.object->setWorldTransform(c.pose);
    world_->updateSingleAabb(c.object.get());
    WakeTouching(c);
  }
}

void PhysicsScene::SyncBody(BodyRecord& b, bool anyMoved) {
  Rigidbody& r = *b.comp;
  float mass = r.mass;
  if (!(mass > 0)) {
    if (b.mass != 1e-6f) Log::Warning("Rigidbody on '" + r.gameObject().name() + "': mass must be above 0");
    mass = 1e-6f;
  }
  bool modeChanged = r.isKinematic != b.kinematic;
  bool propsChanged = mass != b.mass || r.constraints != b.constraints || r.useGravity != b.useGravity ||
                      r.collisionDetectionMode != b.detection || r.inertiaTensor != b.inertia;
  b.kinematic = r.isKinematic;
  b.mass = mass;
  b.constraints = r.constraints;
  b.useGravity = r.useGravity;
  b.detection = r.collisionDetectionMode;
  b.inertia = r.inertiaTensor;
  b.drag = r.drag;
  b.angularDrag = r.angularDrag;
  b.maxAngularVelocity = r.maxAngularVelocity;
  if (b.shapeDirty || modeChanged || propsChanged) Stir();
  if (b.shapeDirty) {
    RebuildBody(b);
  } else if (modeChanged) {
    // Kinematic and dynamic bodies pair differently: take it out so pairs are filtered anew.
    RemoveBodyFromWorld(b);
    ApplyMassAndMode(b);
    AddBodyToWorld(b);
  } else if (propsChanged) {
    ApplyMassAndMode(b);
  }
  if (anyMoved) PushBodyPose(b);
}

void PhysicsScene::RebuildBody(BodyRecord& b) {
  b.shapeDirty = false;
  RemoveBodyFromWorld(b);
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  for (ColliderRecord* m : b.members) {
    if (!m->shape) continue;
    (m->trigger ? triggers : solids).push_back(m);
  }
  btTransform principal = btTransform::getIdentity();
  btVector3 unitInertia(0.1f, 0.1f, 0.1f);  // a ball of half a metre, for bodies without solids
  if (solids.size() == 1) {
    principal = solids[0]->pose;
    solids[0]->shape->shape->calculateLocalInertia(1, unitInertia);
  } else if (solids.size() > 1) {
    // Mass shared by volume; the centre of mass and principal axes of the whole.
    btCompoundShape whole(false, static_cast<int>(solids.size()));
    std::vector<btScalar> masses;
    float total = 0;
    for (ColliderRecord* s : solids) total += s->shape->volume;
    for (ColliderRecord* s : solids) {
      whole.addChildShape(s->pose, s->shape->shape.get());
      masses.push_back(total > 0 ? s->shape->volume / total : btScalar(1) / static_cast<btScalar>(solids.size()));
    }
    whole.calculatePrincipalAxisTransform(masses.data(), principal, unitInertia);
  }
  if (!SameTransform(principal, b.principal, kPoseTolerance)) {
    b.principal = principal;
    b.principalInv = principal.inverse();
    b.principalIsIdentity = SameTransform(principal, btTransform::getIdentity(), 0);
    ++b.generation;
  }
  b.unitInertia = unitInertia;

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &b.empty;
  if (solids.size() == 1) {
    shape = solids[0]->shape->shape.get();
  } else if (solids.size() > 1) {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (ColliderRecord* s : solids) compound->addChildShape(b.principalInv * s->pose, s->shape->shape.get());
    shape = compound.get();
  }
  b.body->setCollisionShape(shape);
  b.compound = std::move(compound);
  b.solids = solids;
  b.hasSolids = !solids.empty();
  b.shapesInUse.clear();
  for (ColliderRecord* s : solids) b.shapesInUse.push_back(s->shape);
  for (ColliderRecord* t : triggers) t->inBody = b.principalInv * t->pose;

  float friction = 0, restitution = 0;
  b.combine = FrictionCombine::Average;
  for (ColliderRecord* s : solids) {
    b.combine = std::max(b.combine, s->combine);
    friction += s->friction;
    restitution += s->bounciness;
  }
  if (!solids.empty()) {
    b.body->setFriction(friction / static_cast<float>(solids.size()));
    b.body->setRestitution(restitution / static_cast<float>(solids.size()));
  }
  ApplyMassAndMode(b);

  const GameObject& o = b.comp->gameObject();
  btTransform t = PoseOf(o) * b.principal;
  if (b.kinematic) {
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
  } else {
    b.body->setCenterOfMassTransform(t);
  }
  b.version = o.transformVersion();
  AddBodyToWorld(b);
}

void PhysicsScene::ApplyMassAndMode(BodyRecord& b) {
  btRigidBody& body = *b.body;
  btVector3 lin(HasFlag(b.constraints, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                HasFlag(b.constraints, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                HasFlag(b.constraints, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
  btVector3 ang(HasFlag(b.constraints, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                HasFlag(b.constraints, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                HasFlag(b.constraints, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setGravity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const bool given = b.inertia.x > 0 && b.inertia.y > 0 && b.inertia.z > 0;
    body.setMassProps(b.mass, given ? ToBt(b.inertia) : b.unitInertia * b.mass);
    body.setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    // Freezing pins: what moved along a frozen axis stops.
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
  }
  body.setLinearFactor(lin);
  body.setAngularFactor(ang);
  body.updateInertiaTensor();
  if (b.detection == CollisionDetectionMode::Continuous && b.hasSolids) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * btScalar(0.5);
    btScalar r = std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(r * btScalar(0.5));
    body.setCcdSweptSphereRadius(r * btScalar(0.8));
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

void PhysicsScene::PushBodyPose(BodyRecord& b) {
  if (!b.inWorld) return;
  const GameObject& o = b.comp->gameObject();
  unsigned v = o.transformVersion();
  if (v == b.version) return;
  b.version = v;
  int d = HierarchyDepth(o);
  if (d != b.depth) {
    b.depth = d;
    bodyOrderDirty_ = true;
  }
  // Moved by code: a teleport; the velocity is kept.
  btTransform t = PoseOf(o) * b.principal;
  Stir();
  if (b.kinematic) {
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
  } else {
    b.body->setCenterOfMassTransform(t);
    Activate(b);
  }
  world_->updateSingleAabb(b.body.get());
}

// ---- stepping -----------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
  Sync();
  if (!Quiet()) ApplyForces(dt);
  // Springs are looked at even at rest: a change to one wakes its body.
  ApplySprings(dt);
  ++steps_;
  if (Quiet()) return;
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    if (!b.inWorld || b.kinematic) continue;
    btRigidBody& body = *b.body;
    const float maxW = b.maxAngularVelocity;
    if (body.isActive() && maxW >= 0) {
      btVector3 w = body.getAngularVelocity();
      btScalar len2 = w.length2();
      if (len2 > btScalar(maxW) * maxW) body.setAngularVelocity(w * (maxW / btSqrt(len2)));
    }
    b.preStepVelocity = body.getLinearVelocity();
    b.preStepAngular = body.getAngularVelocity();
  }
  stirred_ = false;
  forcesPending_ = false;
  world_->stepSimulation(dt, 0, dt);
  ++simulatedSteps_;
  triggersFollow_ = true;
  WriteBack();
  UpdateContacts();
}

void PhysicsScene::ApplyForces(float dt) {
  const btVector3 zero(0, 0, 0);
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    const bool pending =
        b.pushed && (!b.force.isZero() || !b.torque.isZero() || !b.accel.isZero() || !b.angularAccel.isZero());
    b.pushed = false;
    if (!b.inWorld || b.kinematic) {
      b.force = b.torque = b.accel = b.angularAccel = zero;
      continue;
    }
    btRigidBody& body = *b.body;
    if (pending && !body.isActive()) {
      WakeBody(b, (b.force * body.getInvMass() + b.accel) * dt * body.getLinearFactor(),
               (body.getInvInertiaTensorWorld() * b.torque + b.angularAccel) * dt * body.getAngularFactor());
      // Too little to wake it: the push is dropped, as it would be on a resting body.
      if (!body.isActive()) b.force = b.torque = b.accel = b.angularAccel = zero;
    }
    if (!body.isActive()) continue;
    // Drag divides, and a zero speed divided stays what it was (sign included): a body
    // that cannot turn (a spring's box) has nothing to do here.
    const bool linear = pending || b.drag > 0;
    const bool angular = pending || (b.angularDrag > 0 && !body.getAngularVelocity().isZero());
    if (linear) {
      btVector3 v = body.getLinearVelocity();
      if (b.drag > 0) v /= 1 + dt * b.drag;
      if (pending) v += (b.force * body.getInvMass() + b.accel) * dt * body.getLinearFactor();
      body.setLinearVelocity(v);
    }
    if (angular) {
      btVector3 w = body.getAngularVelocity();
      if (b.angularDrag > 0) w /= 1 + dt * b.angularDrag;
      if (pending) w += (body.getInvInertiaTensorWorld() * b.torque + b.angularAccel) * dt * body.getAngularFactor();
      body.setAngularVelocity(w);
    }
    if (pending) b.force = b.torque = b.accel = b.angularAccel = zero;
  }
}

void PhysicsScene::WriteBack() {
  awake_ = 0;
  // The poses written here are the records' own: unless one of them carries along a body
  // this pass does not write (a kinematic one, or one out of the world, below it), the
  // records stay up to date with every move so far.
  bool fresh = syncedSerial_ == GameObject::watchedTransformSerial();
  // Nothing moved since the last pass ended: what that pass checked of a body (its object's
  // version and its parent's frame) still holds, unless a body above it moves in this one.
  const bool still = GameObject::watchedTransformSerial() == writeBackSerial_;
  const unsigned lastPass = writeBackPass_++;
  const unsigned pass = writeBackPass_;
  for (auto& bp : bodies_) {
    BodyRecord& b = *bp;
    if (!b.inWorld || b.kinematic) {
      if (b.underBody) fresh = false;
      continue;
    }
    btRigidBody& body = *b.body;
    const bool active = body.isActive();
    awake_ += active;
    // Woken inside the step (by a body that touched it).
    if (active && !b.wasActive) ++wakes_;
    // A sleeping body is written once more after it fell asleep, and whenever a parent
    // body's write-back carried its object along.
    if (!active && !b.wasActive && !b.underBody) continue;
    GameObject& o = b.comp->gameObject();
    const GameObject* parent = o.parent();
    const bool known = still && !b.underBody && b.checkedPass == lastPass && (!parent || b.parentFrame.parent == parent);
    const bool untouched = known || o.transformVersion() == b.version;
    if (!active && !b.wasActive && untouched) continue;
    b.wasActive = active;
    const btTransform t = b.principalIsIdentity ? body.getWorldTransform() : body.getWorldTransform() * b.principalInv;
    const unsigned parentVersion = !parent ? 0 : known ? b.parentFrame.version : parent->transformVersion();
    // A body that only moved along (a spring's box, frozen in rotation) keeps its object's
    // rotation: the quaternion and the object's rotation write are skipped.
    const bool turned = !untouched || !b.writtenValid || !(t.getBasis() == b.writtenBasis) ||
                        (parent && (b.parentFrame.parent != parent || b.parentFrame.version != parentVersion));
    if (turned) {
      const Quat q = CanonicalQuat(ToQuat(t.getRotation()));
      SetWorldPose(o, ToVec3(t.getOrigin()), &q, b.parentFrame, untouched, parentVersion);
    } else {
      SetWorldPose(o, ToVec3(t.getOrigin()), nullptr, b.parentFrame, untouched, parentVersion);
    }
    b.writtenBasis = t.getBasis();
    b.writtenValid = true;
    // The object was written last, so its version (and that of everything below it, its
    // colliders' objects included) is the newest there is.
    b.version = GameObject::transformSerial();
    b.checkedPass = pass;
    for (ColliderRecord* m : b.members) m->version = b.version;
  }
  if (fresh) syncedSerial_ = GameObject::watchedTransformSerial();
  writeBackSerial_ = GameObject::watchedTransformSerial();
}

// ---- rigid body operations ----------------------------------------------------------

// Waking an awake body would restart its rest timer: a body pushed a little every frame
// could then never fall asleep. Only a sleeping body is woken, and only for a push it
// would feel.
void PhysicsScene::WakeBody(BodyRecord& b, const btVector3& dv, const btVector3& dw) {
  if (b.comp->isKinematic || !b.inWorld || b.body->isActive()) return;
  if (dv.length2() < kNegligibleSpeed * kNegligibleSpeed && dw.length2() < kNegligibleSpeed * kNegligibleSpeed)
    return;
  Activate(b);
}

void PhysicsScene::ApplyVelocityChange(BodyRecord& b, const btVector3& dv, const btVector3& dw) {
  if (b.comp->isKinematic) return;
  btRigidBody& body = *b.body;
  const btVector3 lin = dv * body.getLinearFactor(), ang = dw * body.getAngularFactor();
  WakeBody(b, lin, ang);
  // A body left asleep keeps still: a speed stored on it would show as a jump when
  // something else wakes it.
  if (b.inWorld && !body.isActive()) return;
  body.setLinearVelocity(body.getLinearVelocity() + lin);
  body.setAngularVelocity(body.getAngularVelocity() + ang);
}

void PhysicsScene::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) {
    if (b->kinematic) continue;
    b->body->setGravity(b->useGravity ? ToBt(g) : btVector3(0, 0, 0));
    if (b->inWorld) Activate(*b);
  }
}

PhysicsWorld::Stats PhysicsScene::stats() const {
  PhysicsWorld::Stats s;
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    ++s.bodies;
    if (!b->kinematic && b->body->isActive()) ++s.awakeBodies;
  }
  s.colliders = static_cast<int>(colliders_.size());
  s.touchingPairs = static_cast<int>(touching_.size());
  s.steps = steps_;
  s.simulatedSteps = static_cast<int>(simulatedSteps_);
  return s;
}

}  // namespace engine::physics_detail
