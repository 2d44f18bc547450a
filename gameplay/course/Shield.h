// The store's shield at work, on the soldier: a crash it takes does not lose the level.
// The soldier is stopped and set back, still, on the last deck he stood on (the pose he
// was held in before his last jump: a stretch of the course starts there), with the jump
// offered again. Once per level try (StorePowers); only when bought.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class PlayerHandle;

class Shield : public engine::Component {
  ENGINE_COMPONENT(Shield)
 public:
  // The crash the soldier's controller is about to fail the level for: true when the
  // shield takes it (the controller then goes on as if nothing happened).
  static bool TakesCrash(PlayerHandle& player);

  // While the body is held still (on a deck, before a jump) its pose is the deck's.
  void Update() override;

  template <class V>
  void VisitFields(V&) {}

 private:
  bool known_ = false;
  engine::Vec3 deckPosition_{0, 0, 0};
  engine::Quat deckRotation_{1, 0, 0, 0};
};
