// The receiver on the fader object through which the covering animation reports its
// end (an animation event on its last frame calls OnFadeCompleted).
#pragma once

#include "engine/Component.h"
#include "engine/Methods.h"

class FadeEvents : public engine::Component {
  ENGINE_COMPONENT(FadeEvents)
 public:
  static void VisitMethods(engine::MethodTable<FadeEvents>& m) { m("OnFadeCompleted", &FadeEvents::OnFadeCompleted); }

  // Raises FadeSystem.Instance's OnSceneLoaded when it has listeners.
  void OnFadeCompleted();
};
