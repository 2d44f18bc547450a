// A jump pad: a trigger volume that throws a character straight up once it has stayed
// inside for 0.3 seconds, and only while play runs (after the briefing).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class FrontColDetect : public engine::Component {
  ENGINE_COMPONENT(FrontColDetect)
 public:
  bool ForceJumpCheck = true;
  engine::Ref<engine::GameObject> PlayerRef;
  bool OneTimeCheck = true;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class V>
  void VisitFields(V& v) {
    v("ForceJumpCheck", ForceJumpCheck);
    v("PlayerRef", PlayerRef);
    v("OneTimeCheck", OneTimeCheck);
  }

 private:
  engine::Routine PadSequence();
  engine::RoutineHandle pending_;
};
