// What the executable tells the platform about the product at boot: its name, store
// identifier, data folder and window title.
#pragma once

#include "engine/Application.h"

namespace app {

engine::ApplicationConfig ProductConfig();

// Hands the product's identity to the platform: once, before the first world.
void ConfigurePlatform();

}  // namespace app
