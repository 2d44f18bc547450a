// The "Replay" and "Share" buttons of the level-failed and level-complete panels. Replay:
// the last try plays again in the gameplay scene, viewed (ReplayPlayback, ReplayViewing),
// and ends back on the level's panel. Share: the same viewing, drawn into a video as it
// plays; on a desktop the video and the replay file are written to "<data dir>/Shared/",
// the alert at the end says where and the path goes to the clipboard (the share sheet).
// Without pictures to read (no window) the replay file alone is shared. The pause panel
// gets the ghost's switch ("Ghost on" / "Ghost off"). The buttons are added to each gameplay scene's panels as it starts,
// so the designers' panel files stay as they are; it lives on the process's replay object.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Text.h"

namespace replay {

class ReplayVideo;

class ReplayPanelButtons : public engine::Component {
  ENGINE_COMPONENT(ReplayPanelButtons)
 public:
  static ReplayPanelButtons* Install();

  void LateUpdate() override;
  void OnDestroy() override;
  ~ReplayPanelButtons() override;

  // What the button does: views the last recorded try; false when there is none.
  static bool ReplayLastTry();
  // What the share button does; false when there is no try to share.
  bool ShareLastTry();
  bool sharing() const { return video_ != nullptr; }
  // Where a level's shared video and replay file go.
  static std::string SharedVideoPath(int level);
  static std::string SharedReplayPath(int level);

 private:
  void FinishSharing();

  int sceneHandle_ = -1;
  std::unique_ptr<ReplayVideo> video_;
  int shareLevel_ = 0;
  engine::Ref<ui::Text> ghostLabel_;
};

}  // namespace replay
