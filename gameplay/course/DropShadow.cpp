/*
 * Each late update casts a ray down from the followed character, steps past hits on his own
 * hierarchy, and places the blob on the first other surface found. The height between feet and
 * surface then sets its radius and strength; when nothing is found the blob stays at zero
 * strength.
 */
#include "gameplay/course/DropShadow.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "render/BlobShadow.h"

using TolvarInteractive::Ludora::GameController::GameManager;

namespace {
// The ray starts a little above the feet, so feet sunk into a surface still find it.
constexpr float kAboveFeet = 0.3f;
constexpr float kReach = 60.0f;
// The character's own colliders are stepped through, at most this many.
constexpr int kOwnColliders = 8;

const engine::GameObject* RootOf(const engine::GameObject* o) {
  while (o && o->parent()) o = o->parent();
  return o;
}
}  // namespace

engine::GameObject* DropShadow::Followed() const {
  if (engine::GameObject* t = Target.get()) return t;
  if (LUD_GameController* gc = GameManager::Instance().GC.get()) return gc->MainPlayer.get();
  return nullptr;
}

float DropShadow::StrengthAt(float height) const {
  // The negated comparison also sends a NaN height to 0.
  if (!(height < FadeHeight)) return 0;
  const float h = std::max(height, 0.0f);
  // Half as dark at HalfHeight, then down to nothing at FadeHeight.
  const float near = HalfHeight > 0 ? 1 / (1 + h / HalfHeight) : 1;
  const float fade = FadeHeight > 0 ? 1 - h / FadeHeight : 0;
  // The fade only bites in the last third: with the defaults, height 6 gives 0.6 * 0.5 * 1 = 0.3,
  // and height 12 gives 0.6 / 3 * 0.75 = 0.15.
  return std::clamp(Strength, 0.0f, 1.0f) * near * std::min(1.0f, 3 * fade);
}

float DropShadow::RadiusAt(float height) const {
  const float k = FadeHeight > 0 ? std::clamp(height / FadeHeight, 0.0f, 1.0f) : 0;
  return Radius * (1 + Spread * k);
}

void DropShadow::LateUpdate() {
  auto* blob = gameObject().GetComponent<render::BlobShadow>();
  if (!blob) return;
  // Cleared first, so each early return below leaves the shadow invisible.
  blob->strength = 0;
  engine::GameObject* t = Followed();
  if (!t || !t->activeInHierarchy()) return;
  const engine::Vec3 feet = t->position();
  const engine::GameObject* self = RootOf(t);
  engine::Vec3 from = feet + engine::Vec3(0, kAboveFeet, 0);
  engine::RaycastHit hit;
  for (int i = 0; i <= kOwnColliders; ++i) {
    if (!engine::Physics::Raycast(from, {0, -1, 0}, hit, kReach, false)) return;
    if (RootOf(hit.gameObject()) != self) break;
    if (i == kOwnColliders) return;
    // Restarts 1 cm under the hit, so the next ray does not stop at the same point again.
    from = hit.point - engine::Vec3(0, 0.01f, 0);
  }
  const float height = std::max(feet.y - hit.point.y, 0.0f);
  gameObject().SetPosition({feet.x, std::max(feet.y, hit.point.y) + 0.05f, feet.z});
  blob->floor = hit.point.y;
  blob->radius = RadiusAt(height);
  blob->strength = StrengthAt(height);
}
