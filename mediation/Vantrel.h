// The mediation controller, as the rest of the game sees it: its single instance and the
// rewarded-video completion event. This build has no controller object yet, so Instance
// stays empty and callers take their "not available" path.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace TolvarInteractive::Vantrel {

// A notification without arguments or result.
using OnRewardedVideoComplete = engine::Event<>;

class Vantrel : public engine::Component {
  ENGINE_COMPONENT(Vantrel)
 public:
  static engine::Ref<Vantrel> Instance;
  // Raised when a rewarded video earned its reward.
  static OnRewardedVideoComplete OnRewardedVideoCompleted;

  void ShowRewardedVideo();
  bool IsRewardedVideoAvailable();
  void ShowConsentDialogue();
};

}  // namespace TolvarInteractive::Vantrel
