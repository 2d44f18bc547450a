#include "mediation/Vantrel.h"

#include "core/SharedUtils.h"
#include "engine/ProcessState.h"

namespace TolvarInteractive::Vantrel {

engine::Ref<Vantrel> Vantrel::Instance;
OnRewardedVideoComplete Vantrel::OnRewardedVideoCompleted;

namespace {
const bool kReset = engine::OnProcessReset([] {
  Vantrel::Instance = {};
  Vantrel::OnRewardedVideoCompleted = {};
});
}  // namespace

// Without an advertising network there is no video to offer and no dialogue to show.
void Vantrel::ShowRewardedVideo() { Shared::SharedUtils::ShowWarning_LUD("No rewarded video network in this build"); }
bool Vantrel::IsRewardedVideoAvailable() { return false; }
void Vantrel::ShowConsentDialogue() { Shared::SharedUtils::ShowWarning_LUD("No consent dialogue in this build"); }
void Vantrel::StartMediation() {}
bool Vantrel::CanShowAd() { return false; }
void Vantrel::ResetAdTimer() {}
void Vantrel::CrossPromoAdDisplayed(Shared::AdTypes, const std::string&) {}
void Vantrel::CrossPromoAdClicked(Shared::AdTypes, const std::string&) {}

}  // namespace TolvarInteractive::Vantrel
