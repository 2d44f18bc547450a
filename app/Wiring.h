// The game's wiring, in one place: every folder's Install, in the order of the layers (a
// folder after those it builds on). The executable calls it first thing in main; tests,
// benchmarks, fuzz targets and tools that build a world call the same function, so what
// they run is wired as the game is.
#pragma once

namespace app {

// Registers every component type of the game, subscribes the layers to the foundation's
// events and installs the scene hooks. Once per process; later calls do nothing.
void InstallGame();

}  // namespace app
