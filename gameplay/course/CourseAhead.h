// The course ahead of a character: the next piece it can go on from. The scripted player
// aims at it and the camera frames it.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace course {

// The middle of a piece along the course: that of its first collider.
float MiddleZ(const engine::GameObject& piece);

// A piece one can go on from, with its middle along the course.
struct AheadPiece {
  engine::Ref<engine::GameObject> piece;
  float middle = 0;
};

// The scene's pieces one can go on from (a walk over every rule of the course: gather
// them once per scene where the search repeats).
std::vector<AheadPiece> UsablePieces();

// The nearest of `pieces` ahead (towards -z) of `character`, but `from`; its middle along
// the course in `middle`. Null when there is none (pieces gone or hidden are passed over).
engine::GameObject* NextPiece(const std::vector<AheadPiece>& pieces, const engine::GameObject& character,
                              const engine::GameObject* from, float* middle);
// The same over the scene's pieces as they are now.
engine::GameObject* NextPiece(const engine::GameObject& character, const engine::GameObject* from, float* middle);

}  // namespace course
