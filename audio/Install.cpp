/*
 * Registers the settings panel and sound controller component types with the engine registry it is
 * given.
 */
#include "audio/Install.h"

#include "engine/Registry.h"
#include "audio/LUD_GameSettings.h"
#include "audio/LUD_SFXController.h"

namespace trooper::audio {

void Install(engine::Registry& registry) {
  registry.Register<LUD_GameSettings>();
  registry.Register<LUD_SFXController>();
}

}  // namespace trooper::audio
