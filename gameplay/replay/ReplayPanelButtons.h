// The "Replay" button of the level-failed and level-complete panels: the last try plays
// again in the gameplay scene, viewed (ReplayPlayback, ReplayViewing), and ends back on
// the level's panel. The buttons are added to each gameplay scene's panels as it starts,
// so the designers' panel files stay as they are; it lives on the process's replay object.
#pragma once

#include "engine/Component.h"

namespace replay {

class ReplayPanelButtons : public engine::Component {
  ENGINE_COMPONENT(ReplayPanelButtons)
 public:
  static ReplayPanelButtons* Install();

  void LateUpdate() override;

  // What the button does: views the last recorded try; false when there is none.
  static bool ReplayLastTry();

 private:
  int sceneHandle_ = -1;
};

}  // namespace replay
