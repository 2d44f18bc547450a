// Contact reports: after each step the touching collider pairs are read from Bullet's
// manifolds, compared with the previous step's, and the pairs that began or ended are
// reported to components. Nothing is called from inside Bullet: the list is made first,
// then handed out, and every target is checked again just before its call.
#include <algorithm>

#include "Convert.h"
#include "PhysicsScene.h"
#include "engine/GameObject.h"

namespace engine::physics_detail {

namespace {

constexpr int kMaxReportedPoints = 4;

uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

struct Candidate {
  uint64_t key;
  ColliderRecord* lo;  // lower id
  ColliderRecord* hi;
  btScalar distance;
  const btManifoldPoint* point;
  bool loIsBody0;
};

// One side of a report: who receives it, and about whom.
struct ReportSide {
  Ref<Collider> self;
  Ref<GameObject> bodyObject;  // the object of the body `self` belongs to, when other than its own
  Ref<Collider> other;
  Ref<Rigidbody> otherBody;
  std::vector<ContactPoint> points;
  Vec3 relativeVelocity{0, 0, 0};
};

struct Report {
  bool enter;
  bool trigger;
  ReportSide sides[2];
};

btVector3 PointVelocity(const ColliderRecord& c, const btVector3& at) {
  if (!c.owner || c.owner->kinematic) return btVector3(0, 0, 0);
  const BodyRecord& b = *c.owner;
  return b.preStepVelocity + b.preStepAngular.cross(at - b.body->getCenterOfMassPosition());
}

void FillSides(Report& r, ColliderRecord& lo, ColliderRecord& hi) {
  ColliderRecord* recs[2] = {&lo, &hi};
  for (int i = 0; i < 2; ++i) {
    ColliderRecord& self = *recs[i];
    ColliderRecord& other = *recs[1 - i];
    ReportSide& s = r.sides[i];
    s.self = self.comp;
    s.other = other.comp;
    if (self.owner && &self.owner->comp->gameObject() != &self.comp->gameObject())
      s.bodyObject = &self.owner->comp->gameObject();
    if (other.owner) s.otherBody = other.owner->comp;
  }
}

Report EnterReport(const std::vector<Candidate>& candidates, size_t from, size_t to, bool trigger) {
  const Candidate& first = candidates[from];
  Report r{true, trigger, {}};
  FillSides(r, *first.lo, *first.hi);
  if (trigger) return r;
  for (size_t k = from; k < to && k - from < kMaxReportedPoints; ++k) {
    const Candidate& c = candidates[k];
    // Bullet's normal points from body 1 towards body 0.
    btVector3 n = c.point->m_normalWorldOnB;
    btVector3 at = (c.point->getPositionWorldOnA() + c.point->getPositionWorldOnB()) * btScalar(0.5);
    btVector3 towardsLo = c.loIsBody0 ? n : -n;
    r.sides[0].points.push_back({ToVec3(at), ToVec3(towardsLo), c.distance, c.lo->comp, c.hi->comp});
    r.sides[1].points.push_back({ToVec3(at), ToVec3(-towardsLo), c.distance, c.hi->comp, c.lo->comp});
  }
  btVector3 at = (first.point->getPositionWorldOnA() + first.point->getPositionWorldOnB()) * btScalar(0.5);
  btVector3 rel = PointVelocity(*first.hi, at) - PointVelocity(*first.lo, at);
  r.sides[0].relativeVelocity = ToVec3(rel);
  r.sides[1].relativeVelocity = ToVec3(-rel);
  return r;
}

void Deliver(const Report& r, int sideIndex) {
  const ReportSide& s = r.sides[sideIndex];
  Collider* self = s.self.get();
  if (!self) return;
  GameObject* targets[2] = {&self->gameObject(), s.bodyObject.get()};
  std::vector<Ref<Component>> comps;
  for (GameObject* obj : targets) {
    if (!obj || !obj->alive() || !obj->activeInHierarchy()) continue;
    comps.clear();
    for (const auto& c : obj->components()) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
      Collider* other = s.other.get();
      if (!other) return;  // the partner was destroyed by an earlier handler
      if (!obj->activeInHierarchy()) break;
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      if (r.trigger) {
        if (r.enter)
          c->OnTriggerEnter(*other);
        else
          c->OnTriggerExit(*other);
      } else {
        Collision col(other, s.otherBody.get(), s.relativeVelocity, s.points);
        if (r.enter)
          c->OnCollisionEnter(col);
        else
          c->OnCollisionExit(col);
      }
    }
  }
}

}  // namespace

void PhysicsScene::UpdateContacts() {
  std::vector<Candidate> candidates;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      ColliderRecord* c0 = Resolve(m->getBody0(), pt.m_index0);
      ColliderRecord* c1 = Resolve(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool zeroLow = c0->id < c1->id;
      candidates.push_back({PairKey(c0->id, c1->id), zeroLow ? c0 : c1, zeroLow ? c1 : c0, pt.getDistance(), &pt,
                            zeroLow});
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });

  std::vector<TouchingPair> now;
  std::vector<Report> reports;
  for (size_t i = 0; i < candidates.size();) {
    size_t end = i;
    while (end < candidates.size() && candidates[end].key == candidates[i].key) ++end;
    const Candidate& first = candidates[i];
    auto old = std::lower_bound(touching_.begin(), touching_.end(), first.key,
                                [](const TouchingPair& p, uint64_t k) { return p.key < k; });
    bool wasTouching = old != touching_.end() && old->key == first.key;
    // Bullet keeps manifold points within its breaking threshold (2 cm): a pair counts
    // from its first point (a contact offset of that size), so the report comes in the
    // step the shapes meet, with the speed they met at.
    bool trigger = first.lo->trigger || first.hi->trigger;
    now.push_back({first.key, first.lo, first.hi, trigger});
    if (!wasTouching) reports.push_back(EnterReport(candidates, i, end, trigger));
    i = end;
  }
  // Pairs that were touching and are no more end with an exit report (exits go first).
  std::vector<Report> exits;
  size_t j = 0;
  for (const TouchingPair& p : touching_) {
    while (j < now.size() && now[j].key < p.key) ++j;
    if (j < now.size() && now[j].key == p.key) continue;
    Report r{false, p.trigger, {}};
    FillSides(r, *p.a, *p.b);
    exits.push_back(std::move(r));
  }
  touching_ = std::move(now);

  for (const Report& r : exits) {
    Deliver(r, 0);
    Deliver(r, 1);
  }
  for (const Report& r : reports) {
    Deliver(r, 0);
    Deliver(r, 1);
  }
}

}  // namespace engine::physics_detail
