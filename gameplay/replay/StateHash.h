// A digest of the state a try ends in: every active object's name and world pose, every
// rigid body's velocities, the session's state of play, the level clock and the try's
// figures. Equal digests mean the try was played again to the same bit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace replay {

std::array<std::uint8_t, 32> StateHash();
std::string HashHex(const std::array<std::uint8_t, 32>& hash);

}  // namespace replay
