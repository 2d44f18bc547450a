/*
 * Collects reset callbacks and runs them in the order they were added, after clearing the quit
 * request.
 */
#include "engine/ProcessState.h"

#include <vector>

#include "engine/Application.h"
#include "engine/Resources.h"

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
  // Function-local, so callbacks can be added during static initialisation.
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

bool OnProcessReset(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void ResetProcessState() {
  Application::ClearQuit();
  for (auto& r : Resets()) r();
}

}  // namespace engine
