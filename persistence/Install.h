// The one door through which the save file and the best records join a run: the executable (and every test, benchmark
// and fuzz target that builds a world) calls Install once per process, in the order
// app/Wiring.cpp gives. Nothing in this folder registers itself before main.
#pragma once

namespace engine {
class Registry;
}

namespace trooper::persistence {

void Install(engine::Registry& registry);

}  // namespace trooper::persistence
