// What truly belongs to the process (caches of files, the preferences' copy of their file,
// the background writer) yet must start fresh for every new world, as a new process would.
// Owners register a reset once; every World runs them as it is made. The game's own state
// does not live here: it is the world's (World::State).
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
