/*
 * Adds LUD_Initializer to the caller's registry, the one type registered here.
 */
#include "core/Install.h"

#include "engine/Registry.h"
#include "core/LUD_Initializer.h"

namespace trooper::core {

void Install(engine::Registry& registry) {
  registry.Register<LUD_Initializer>();
}

}  // namespace trooper::core
