// The one door through which the robot players join a run: app/Wiring.cpp calls Install once
// per process, after the game's own folders. No game folder names this folder.
#pragma once

namespace engine {
class Registry;
}

namespace trooper::autoplay {

void Install(engine::Registry& registry);

}  // namespace trooper::autoplay
