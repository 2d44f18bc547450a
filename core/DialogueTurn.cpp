#include "core/DialogueTurn.h"

#include "engine/World.h"
#include "native/Alerts.h"

namespace TolvarInteractive::Shared {

namespace {
// Whether the consent dialogue is up in the world.
struct ConsentOnScreen {
  bool open = false;
};
bool& ConsentOpenFlag() { return engine::World::Get().State<ConsentOnScreen>().open; }
// The scene's name is its Scenes member's name.
constexpr const char* kSplashScene = "SplashScreen";
}  // namespace

bool DialogueTurn::MustWait() {
  if (ConsentOpenFlag() || native::Alerts::Current()) return true;
  engine::World* world = engine::World::Current();
  return world && world->activeScene().name() == kSplashScene;
}

void DialogueTurn::SetConsentOpen(bool open) { ConsentOpenFlag() = open; }

bool DialogueTurn::ConsentOpen() { return ConsentOpenFlag(); }

}  // namespace TolvarInteractive::Shared
