#include "app/Wiring.h"

#include "audio/Install.h"
#include "autoplay/Install.h"
#include "core/Install.h"
#include "crosspromo/Install.h"
#include "engine/Registry.h"
#include "gameplay/course/Install.h"
#include "gameplay/replay/Install.h"
#include "gameplay/session/Install.h"
#include "mediation/Install.h"
#include "menus/Install.h"
#include "persistence/Install.h"

namespace app {

namespace {

void InstallOnce() {
  engine::Registry& registry = engine::Registry::Get();
  trooper::core::Install(registry);
  trooper::persistence::Install(registry);
  trooper::audio::Install(registry);
  trooper::mediation::Install(registry);
  trooper::crosspromo::Install(registry);
  trooper::session::Install(registry);
  trooper::course::Install(registry);
  trooper::replay::Install(registry);
  trooper::menus::Install(registry);
  // The scripted and beginner players drive the game from outside; the game never names them.
  trooper::autoplay::Install(registry);
}

}  // namespace

void InstallGame() {
  // The registry refuses a type twice; a second call is a no-op rather than a failure.
  [[maybe_unused]] static const bool installed = (InstallOnce(), true);
}

}  // namespace app
