// The course ahead of a character: the next piece it can go on from. The scripted player
// aims at it and the camera frames it.
#pragma once

#include "engine/GameObject.h"

namespace course {

// The middle of a piece along the course: that of its first collider.
float MiddleZ(const engine::GameObject& piece);

// The nearest piece ahead (towards -z) that the character can go on from, but `from`;
// its middle along the course in `middle`. Null when there is none.
engine::GameObject* NextPiece(const engine::GameObject& character, const engine::GameObject* from, float* middle);

}  // namespace course
