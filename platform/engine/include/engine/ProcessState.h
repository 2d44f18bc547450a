// Process-wide state that must start fresh for every world (each test is a fresh
// process as far as the game can tell). Owners register a reset once.
#pragma once

#include <functional>

namespace engine {

// Registers `reset`, run by ResetProcessState(). Use at namespace scope:
//   static const bool kReset = engine::OnProcessReset([] { instance = nullptr; });
bool OnProcessReset(std::function<void()> reset);
void ResetProcessState();

}  // namespace engine
