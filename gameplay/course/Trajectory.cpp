#include "gameplay/course/Trajectory.h"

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

Touchdown Predict(engine::Vec3 from, engine::Vec3 velocity, const engine::GameObject* self, float horizon) {
  const engine::Vec3 g = engine::Physics::gravity();
  constexpr float kStep = 0.03f;
  engine::Vec3 p = from;
  engine::Vec3 v = velocity;
  for (float t = 0; t < horizon; t += kStep) {
    const engine::Vec3 next = p + v * kStep + g * (0.5f * kStep * kStep);
    const engine::Vec3 vNext = v + g * kStep;
    // Going up, only a jump pad's volume counts (one is entered from any side).
    const bool descending = vNext.y < 0;
    engine::Vec3 start = p;
    const engine::Vec3 dir = next - p;
    const float len = glm::length(dir);
    for (int tries = 0; tries < 4 && len > 0; ++tries) {
      engine::RaycastHit hit;
      const float used = glm::length(start - p);
      if (!engine::Physics::Raycast(start, dir, hit, len - used, true)) break;
      if (IsPartOf(*hit.gameObject(), self)) {
        // Look through the character's own colliders.
        start = hit.point + dir / len * 0.02f;
        continue;
      }
      Touchdown d;
      d.kind = Classify(*hit.gameObject(), &d.piece);
      if (!descending && d.kind != PieceKind::Pad) {
        start = hit.point + dir / len * 0.02f;
        continue;
      }
      const float f = (used + hit.distance) / len;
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
