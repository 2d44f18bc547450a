/*
 * Registers the three scripted players' component types with the engine; putting a player into the
 * world is left to each class's static Install.
 */
#include "autoplay/Install.h"

#include "autoplay/AutoPlayer.h"
#include "autoplay/MenuAutoPlayer.h"
#include "autoplay/NovicePlayer.h"
#include "engine/Registry.h"

namespace trooper::autoplay {

void Install(engine::Registry& registry) {
  registry.Register<AutoPlayer>();
  registry.Register<NovicePlayer>();
  registry.Register<MenuAutoPlayer>();
}

}  // namespace trooper::autoplay
