// The mediation controller, as the rest of the game sees it: its single instance, its
// events, and the operations the consent flow, the cross-promotion advertisements and the
// menus call. This build has no controller object yet, so Instance stays empty and callers
// take their "not available" path.
#pragma once

#include <string>

#include "core/Enums.h"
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

  bool IsInitialized = false;
  bool ConsentGiven = false;

  // Called by the consent flow once its dialogue has gone (or was not needed).
  void StartMediation();

  void ShowRewardedVideo();
  bool IsRewardedVideoAvailable();
  void ShowConsentDialogue();

  // The advertisement timer shared by mediated and cross-promotion interstitials.
  static bool CanShowAd();
  void ResetAdTimer();

  // Analytics of the cross-promotion advertisements.
  void CrossPromoAdDisplayed(Shared::AdTypes adType, const std::string& ApplicationName);
  void CrossPromoAdClicked(Shared::AdTypes adType, const std::string& ApplicationName);
};

}  // namespace TolvarInteractive::Vantrel
