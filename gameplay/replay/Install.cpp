/*
 * Registers the five replay components with the engine's registry the caller passes in, so a new
 * replay component needs its line here as well.
 */
#include "gameplay/replay/Install.h"

#include "engine/Registry.h"
#include "gameplay/replay/GhostRunner.h"
#include "gameplay/replay/ReplayPanelButtons.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/ReplayVideo.h"  // ReplayPanelButtons' implicit destructor needs it whole
#include "gameplay/replay/ReplayViewing.h"

namespace trooper::replay {

// The leading :: is needed: inside trooper::replay, a plain replay:: would name this namespace and
// not the global one the components live in.
void Install(engine::Registry& registry) {
  registry.Register<::replay::GhostRunner>();
  registry.Register<::replay::ReplayPanelButtons>();
  registry.Register<::replay::ReplayPlayback>();
  registry.Register<::replay::ReplayRecorder>();
  registry.Register<::replay::ReplayViewing>();
}

}  // namespace trooper::replay
