#include "persistence/Install.h"

#include "engine/Registry.h"
namespace trooper::persistence {

void Install(engine::Registry& registry) {
  (void)registry;  // no component types of its own
}

}  // namespace trooper::persistence
