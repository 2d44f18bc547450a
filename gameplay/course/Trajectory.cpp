#include "gameplay/course/Trajectory.h"

#include <algorithm>

#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/LevelFailCheck.h"
#include "gameplay/course/PlatformCheck.h"
#include "gameplay/course/TrampolineManager.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace course {

namespace {

bool IsPartOf(const engine::GameObject& o, const engine::GameObject* self) {
  if (!self) return false;
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p == self) return true;
  return false;
}

}  // namespace

PieceKind Classify(engine::GameObject& o, engine::GameObject** piece) {
  // The rule sits on the piece's root, the object hit may be a part of it.
  for (engine::GameObject* p = &o; p; p = p->parent()) {
    *piece = p;
    if (p->CompareTag("obst") || p->GetComponent<LevelFailCheck>()) return PieceKind::Deadly;
    if (p->CompareTag("tramp") || p->GetComponent<TrampolineManager>()) return PieceKind::Trampoline;
    if (p->CompareTag("Plane")) return p->GetComponent<CollisionDetect>() ? PieceKind::Landing : PieceKind::Deadly;
    if (p->GetComponent<PlatformCheck>()) return PieceKind::Rest;
    if (p->GetComponent<FrontColDetect>()) return PieceKind::Pad;
  }
  *piece = &o;
  return PieceKind::Solid;
}

Touchdown Predict(engine::Vec3 from, engine::Vec3 velocity, const engine::GameObject* self, float horizon,
                  float padKick) {
  const engine::Vec3 g = engine::Physics::gravity();
  constexpr float kStep = 0.03f;
  constexpr float kPadDelay = 0.3f;
  engine::Vec3 p = from;
  engine::Vec3 v = velocity;
  const engine::GameObject* pad = nullptr;  // the pad flown through, once
  float kickAt = -1;
  // One segment of the path: the pad's kick when due, then the next point.
  struct Segment {
    engine::Vec3 next, vNext, u, origin;
    float len;
  };
  // Each cast starts a little back along the path: a ray that starts within a shape's
  // margin of its surface (as the last segment's end may) passes through it unseen.
  constexpr float kBack = 0.08f;
  auto advance = [&](float t, engine::Vec3& at, engine::Vec3& vel, float& kick) {
    if (kick >= 0 && t >= kick) {
      vel.y += padKick;
      kick = -1;
    }
    Segment sg;
    sg.next = at + vel * kStep + g * (0.5f * kStep * kStep);
    sg.vNext = vel + g * kStep;
    const engine::Vec3 dir = sg.next - at;
    sg.len = std::max(glm::length(dir), 1e-6f);
    sg.u = dir / sg.len;
    sg.origin = at - sg.u * kBack;
    return sg;
  };
  // Runs of segments are first looked at as one box: where nothing but the character's
  // own colliders is near, their casts could hit nothing else and are not made.
  constexpr int kRun = 8;
  int castLeft = 0;
  for (float t = 0; t < horizon; t += kStep) {
    if (castLeft == 0) {
      engine::Vec3 q = p, w = v, lo = p, hi = p;
      float kick = kickAt, tt = t, last = t;
      for (int n = 0; n < kRun && tt < horizon; ++n, tt += kStep) {
        last = tt;
        const Segment sg = advance(tt, q, w, kick);
        lo = glm::min(lo, glm::min(sg.origin, sg.next));
        hi = glm::max(hi, glm::max(sg.origin, sg.next));
        q = sg.next;
        w = sg.vNext;
      }
      const engine::Vec3 pad3(0.01f);
      bool clear = true;
      for (engine::Collider* c : engine::Physics::OverlapBounds(lo - pad3, hi + pad3, true))
        if (!IsPartOf(c->gameObject(), self)) {
          clear = false;
          break;
        }
      if (clear) {
        // Those steps are taken: the loop goes on after the last of them.
        p = q;
        v = w;
        kickAt = kick;
        t = last;
        continue;
      }
      castLeft = kRun;
    }
    --castLeft;
    const Segment sg = advance(t, p, v, kickAt);
    const engine::Vec3& next = sg.next;
    const engine::Vec3& vNext = sg.vNext;
    // Going up, only a jump pad's volume counts (one is entered from any side).
    const bool descending = vNext.y < 0;
    const float len = sg.len;
    const engine::Vec3 u = sg.u;
    const engine::Vec3 origin = sg.origin;
    float used = 0;  // along the cast, from its origin
    bool solidOnly = false;  // past a resting platform's volume: only its deck counts
    for (int tries = 0; tries < 12; ++tries) {
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(origin + u * used, u, hit, len + kBack - used, !solidOnly)) break;
      const float at = used + hit.distance;
      used = at + 0.02f;
      if (IsPartOf(*hit.gameObject(), self)) continue;  // look through the character's own colliders
      Touchdown d;
      d.kind = Classify(*hit.gameObject(), &d.piece);
      // A resting platform's volume stands above its deck: the character comes down on the
      // deck, farther on than where it enters the volume. The rest of the stretch is cast
      // for solids only.
      if (d.kind == PieceKind::Rest && hit.collider && hit.collider->isTrigger) {
        solidOnly = true;
        continue;
      }
      const bool throughPad = d.kind == PieceKind::Pad && padKick > 0;
      if ((!descending && d.kind != PieceKind::Pad) || (throughPad && d.piece == pad)) continue;
      if (throughPad) {
        pad = d.piece;
        kickAt = t + kPadDelay;
        continue;
      }
      const float f = std::max(at - kBack, 0.0f) / len;
      d.time = t + kStep * f;
      d.point = hit.point;
      d.velocity = v + g * (kStep * f);
      return d;
    }
    p = next;
    v = vNext;
  }
  Touchdown none;
  none.time = horizon;
  none.point = p;
  none.velocity = v;
  return none;
}

}  // namespace course
