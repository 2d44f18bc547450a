// Where a thrown character comes down: the course's pieces along a ballistic path, found
// with ray casts, and what kind of piece each is. The scripted player plans with it.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace course {

enum class PieceKind {
  None,        // nothing within the time looked at
  Landing,     // a landing surface: must be met upright
  Trampoline,  // throws the character back up
  Rest,        // a resting platform: keeps an upright arrival
  Pad,         // a jump pad's volume: throws up after 0.3 s inside
  Solid,       // anything else that stops the character
  Deadly,      // the ground plane or an obstacle
};

struct Touchdown {
  PieceKind kind = PieceKind::None;
  float time = 0;  // seconds from now
  engine::Vec3 point{0, 0, 0};
  engine::Vec3 velocity{0, 0, 0};     // of the character when it gets there
  engine::GameObject* piece = nullptr;  // the piece's root (the object carrying its rule)
};

// What kind of piece `o` belongs to, and that piece's root.
PieceKind Classify(engine::GameObject& o, engine::GameObject** piece);

// The first piece met by a point starting at `from` with velocity `velocity` under gravity,
// while it descends, within `horizon` seconds. Colliders of `self` are looked through.
// With `padKick` above 0 a jump pad's volume is flown through, and 0.3 s after entering it
// the upward speed grows by `padKick` (what its throw gives the character).
Touchdown Predict(engine::Vec3 from, engine::Vec3 velocity, const engine::GameObject* self, float horizon = 4.0f,
                  float padKick = 0);

// A piece the character can go on from: not the ground, an obstacle or nothing.
inline bool Usable(PieceKind k) {
  return k == PieceKind::Landing || k == PieceKind::Trampoline || k == PieceKind::Rest || k == PieceKind::Pad;
}

}  // namespace course
