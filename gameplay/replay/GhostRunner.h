// The ghost: a translucent copy of the soldier that runs the level's best win beside the
// live try, following the poses kept in that win's replay on the live try's clock. It is
// drawn only (meshes, no collider, no body) and lives outside the gameplay scene, so the
// course never feels it. A setting ("GhostRun" in the preferences), on by default once a
// level has been won.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace replay {

struct Pose;
struct Replay;

class GhostRunner : public engine::Component {
  ENGINE_COMPONENT(GhostRunner)
 public:
  // How the ghost is drawn: a pale blue at this opacity.
  static constexpr float kOpacity = 0.35f;
  static constexpr const char* kSettingKey = "GhostRun";

  static GhostRunner* Install();
  static GhostRunner* Find();

  // On when set so, else on once a best win exists.
  static bool Enabled();
  static void SetEnabled(bool on);

  // The pose of `r` at `time` scaled seconds into its try (between two kept poses); false
  // past its end.
  static bool PoseAt(const Replay& r, double time, Pose& out);

  void LateUpdate() override;

  // The ghost's object while it runs (null when there is none).
  engine::GameObject* ghost() const { return ghost_.get(); }

 private:
  void Build(const engine::GameObject& soldier);
  void Remove();

  engine::Ref<engine::GameObject> ghost_;
  int sceneHandle_ = -1;
  int level_ = 0;
};

}  // namespace replay
