// Process-wide state that must start fresh for every world (each test is a fresh
// process as far as the game can tell). Owners register a reset once.
#pragma once

#include <functional>

namespace engine {

// Registers `reset`, run by ResetProcessState(). Use at namespace scope:
//   ENGINE_ON_PROCESS_RESET([] { instance = nullptr; });
bool OnProcessReset(std::function<void()> reset);
void ResetProcessState();

}  // namespace engine

#define ENGINE_RESET_CONCAT_INNER(a, b) a##b
#define ENGINE_RESET_CONCAT(a, b) ENGINE_RESET_CONCAT_INNER(a, b)
// Each registration gets a name of its own: files are compiled several to a unit.
#define ENGINE_ON_PROCESS_RESET(...)                                                          \
  [[maybe_unused]] static const bool ENGINE_RESET_CONCAT(kProcessReset_, __COUNTER__) = \
      ::engine::OnProcessReset(__VA_ARGS__)
