// A resting platform: a trigger volume over a solid deck. A character that enters it
// upright enough is kept: two seconds later it stands, held in place, on the spot marked
// by the platform's first child, ready for the next jump. Entering it leaning too far
// loses the level.
//
// The jump button's group shown again is JumpCanvas or, when the designers left it empty
// (a level template cannot point into the scene), the character's own.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "gameplay/course/PlayerHandle.h"
#include "ui/CanvasGroup.h"

class PlatformCheck : public engine::Component {
  ENGINE_COMPONENT(PlatformCheck)
 public:
  engine::Ref<ui::CanvasGroup> JumpCanvas;
  engine::Ref<engine::GameObject> PlayerRef;
  bool collided = false;
  engine::Ref<engine::GameObject> ColObj;
  engine::Ref<PlayerHandle> PlayerScriptRef;
  bool OneTimeCheck = true;

  // An entry with lean t keeps the character when -30 < t < 30.
  static bool KeepsCharacter(float t) { return t > -30 && t < 30; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class V>
  void VisitFields(V& v) {
    v("JumpCanvas", JumpCanvas);
    v("PlayerRef", PlayerRef);
    v("collided", collided);
    v("ColObj", ColObj);
    v("PlayerScriptRef", PlayerScriptRef);
    v("OneTimeCheck", OneTimeCheck);
  }

 private:
  engine::Routine RestingSequence();
};
