#include "gameplay/course/CourseAhead.h"

#include "engine/World.h"
#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/PlatformCheck.h"
#include "gameplay/course/Trajectory.h"
#include "physics/Collider.h"

namespace course {

float MiddleZ(const engine::GameObject& piece) {
  if (auto* c = piece.GetComponent<engine::Collider>()) return piece.TransformPoint(c->Describe().center).z;
  return piece.position().z;
}

engine::GameObject* NextPiece(const engine::GameObject& character, const engine::GameObject* from, float* middle) {
  const float z = character.position().z;
  engine::GameObject* best = nullptr;
  float bestZ = 0;
  auto consider = [&](engine::Component* rule) {
    engine::GameObject& piece = rule->gameObject();
    if (&piece == from || !piece.activeInHierarchy()) return;
    engine::GameObject* root = nullptr;
    if (!Usable(Classify(piece, &root))) return;
    const float m = MiddleZ(piece);
    if (m >= z - 0.3f) return;
    if (!best || m > bestZ) best = &piece, bestZ = m;
  };
  for (auto* c : engine::FindObjectsOfType<CollisionDetect>()) consider(c);
  for (auto* c : engine::FindObjectsOfType<PlatformCheck>()) consider(c);
  for (auto* c : engine::FindObjectsOfType<FrontColDetect>()) consider(c);
  if (middle) *middle = bestZ;
  return best;
}

}  // namespace course
