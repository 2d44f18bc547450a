// What a person sees while a replay is viewed: a "REPLAY" mark, a skip button, a sheet
// over the course's on-screen buttons (a viewing is not played), and in the slow-motion
// window a second camera, side-on and closer, following the soldier. Once the recorded
// frames have run, the level's own panel comes back and the viewing ends.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace render {
class Camera;
}

namespace replay {

class ReplayViewing : public engine::Component {
  ENGINE_COMPONENT(ReplayViewing)
 public:
  // Side camera: metres to the side of and above the soldier, and its field of view.
  static constexpr float kSideDistance = 5.5f;
  static constexpr float kSideHeight = 1.2f;
  static constexpr float kSideFieldOfView = 45;
  // Real seconds the panel stays after a viewing before a command-line viewing quits.
  static constexpr double kLinger = 1.5;
  // Real seconds after the last frame when no panel has come: the viewing ends anyway.
  static constexpr double kMostTail = 4;
  static constexpr double kSideAfterEnd = 1.2;

  // The overlay of the playing replay (made once per viewing). `forVideo`: no skip button.
  static ReplayViewing* Install(bool forVideo);
  static ReplayViewing* Find();

  void LateUpdate() override;
  void OnDestroy() override;

  bool sideCamera() const { return sideOn_; }
  bool lingered() const;

 private:
  void Build(bool forVideo);
  void SetSideCamera(bool on);
  void FollowSoldier();
  void HideSceneCameras();

  engine::Ref<engine::GameObject> camera_;
  std::vector<engine::Ref<render::Camera>> hidden_;
  bool sideOn_ = false;
  int hiddenIn_ = -1;  // the scene whose cameras were switched off
  engine::Vec3 lastTarget_{0, 0, 0};
  double tailSince_ = -1, overSince_ = -1;
};

}  // namespace replay
