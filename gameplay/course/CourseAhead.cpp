/*
 * Lists the pieces a character can go on from and picks the nearest one ahead. The course runs
 * towards falling z, so the nearest ahead is the largest middle still below the character's z.
 * Each middle is read once, when the list is gathered, while being gone or hidden is checked anew
 * at every search.
 */
#include "gameplay/course/CourseAhead.h"

#include "engine/World.h"
#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/PlatformCheck.h"
#include "gameplay/course/Trajectory.h"
#include "physics/Collider.h"

namespace course {

float MiddleZ(const engine::GameObject& piece) {
  // The collider's centre is local, so it goes through the piece's transform.
  if (auto* c = piece.GetComponent<engine::Collider>()) return piece.TransformPoint(c->Describe().center).z;
  return piece.position().z;
}

std::vector<AheadPiece> UsablePieces() {
  std::vector<AheadPiece> pieces;
  auto consider = [&](engine::Component* rule) {
    engine::GameObject& piece = rule->gameObject();
    if (!piece.activeInHierarchy()) return;
    engine::GameObject* root = nullptr;
    if (!Usable(Classify(piece, &root))) return;
    pieces.push_back({&piece, MiddleZ(piece)});
  };
  for (auto* c : engine::FindObjectsOfType<CollisionDetect>()) consider(c);
  for (auto* c : engine::FindObjectsOfType<PlatformCheck>()) consider(c);
  for (auto* c : engine::FindObjectsOfType<FrontColDetect>()) consider(c);
  return pieces;
}

engine::GameObject* NextPiece(const std::vector<AheadPiece>& pieces, const engine::GameObject& character,
                              const engine::GameObject* from, float* middle) {
  const float z = character.position().z;
  engine::GameObject* best = nullptr;
  float bestZ = 0;
  for (const AheadPiece& p : pieces) {
    engine::GameObject* piece = p.piece.get();
    if (!piece || piece == from || !piece->activeInHierarchy()) continue;
    // The 0.3 margin passes over a piece right beneath him: at z = -10, a middle of -10.2 is
    // skipped and -14 qualifies.
    if (p.middle >= z - 0.3f) continue;
    if (!best || p.middle > bestZ) best = piece, bestZ = p.middle;
  }
  // This is 0 when nothing was found, which could also be a real middle: test the returned
  // pointer.
  if (middle) *middle = bestZ;
  return best;
}

engine::GameObject* NextPiece(const engine::GameObject& character, const engine::GameObject* from, float* middle) {
  return NextPiece(UsablePieces(), character, from, middle);
}

}  // namespace course
