#include "core/DialogueTurn.h"

#include "engine/ProcessState.h"
#include "engine/World.h"
#include "native/Alerts.h"

namespace TolvarInteractive::Shared {

namespace {
bool consentOpen = false;
ENGINE_ON_PROCESS_RESET([] { consentOpen = false; });
// The scene's name is its Scenes member's name.
constexpr const char* kSplashScene = "SplashScreen";
}  // namespace

bool DialogueTurn::MustWait() {
  if (consentOpen || native::Alerts::Current()) return true;
  engine::World* world = engine::World::Current();
  return world && world->activeScene().name() == kSplashScene;
}

void DialogueTurn::SetConsentOpen(bool open) { consentOpen = open; }

bool DialogueTurn::ConsentOpen() { return consentOpen; }

}  // namespace TolvarInteractive::Shared
