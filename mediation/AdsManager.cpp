/*
 * Turns a placement request into at most one full-screen advertisement and passes scene and level
 * events on to the controller. ShowAds filters by the placement list, the global switch, the
 * placement's own switch and the pacing rules, then picks the network route, the house route or
 * the one that rotates between them. The house route falls back to the network when neither
 * cross-promotion form is shown. Calls that use the controller test it first, because they then
 * dereference the instance without another check. Wins and losses reach the pacing rules before
 * that test.
 */
#include "mediation/AdsManager.h"

#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Enum.h"
#include "mediation/AdPacing.h"
#include "mediation/Vantrel.h"
#include "mediation/VT_GameAnalytics.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

namespace TolvarInteractive::Vantrel {

using Ludora::Settings::LUDSettings;
using Shared::PlacementTypes;
using Shared::SharedUtils;

namespace {
std::string NameOf(PlacementNames p) { return engine::NameOrValue(p); }

// The journal keeps each full-screen advertisement (and each banner displayed) with the
// placement that showed it.
void Shown(const char* network, PlacementNames placement) {
  // The controller and its analytics component may each be absent; the display then simply goes
  // unrecorded.
  if (Vantrel* vt = Vantrel::Instance().get())
    if (VT_GameAnalytics* a = vt->_GameAnalytics.get()) a->PlacementAdShown("interstitial", network, NameOf(placement));
}
}  // namespace

bool AdsManager::IsVTAvailable() {
  if (Vantrel::Instance()) return true;
  SharedUtils::ShowWarning_LUD("Vantrel Instance Not Available !");
  return false;
}

// The flag is not read again after Initialize(), so the result is false even if that call finishes
// at once; the caller has to make its request anew.
bool AdsManager::IsVTInitialized() {
  Vantrel* vt = Vantrel::Instance().get();
  if (vt && vt->IsInitialized) return true;
  SharedUtils::ShowWarning_LUD("Vantrel Instance Not Initialized !");
  if (vt) vt->Initialize();
  return false;
}

void AdsManager::ShowCrosspromoIcon() {
  if (!ControllerReady() || !LUDSettings::IsCrossPromoEnabled()) return;
  SharedUtils::ShowMessage_LUD("Show Crosspromo Icon Called ---------->");
  Vantrel::Instance()->ShowCrosspromoIcon();
}

void AdsManager::HideCrosspromoIcon() {
  if (!ControllerReady() || !LUDSettings::IsCrossPromoEnabled()) return;
  SharedUtils::ShowMessage_LUD("Hide Crosspromo Icon Called ---------->");
  Vantrel::Instance()->HideCrosspromoIcon();
}

void AdsManager::ShowCrosspromoVideo() {
  if (!ControllerReady() || !LUDSettings::IsCrossPromoEnabled()) return;
  SharedUtils::ShowMessage_LUD("Show Crosspromo Video Called ---------->");
  Vantrel::Instance()->ShowCrosspromoVideo();
}

// The switch is tested before the controller here, so with cross-promotion off no warning is
// logged and no start is requested. The still form is tried only when the video form reports
// false.
void AdsManager::ShowCrosspromoNativeAd() {
  if (!LUDSettings::IsCrossPromoEnabled() || !ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Show Crosspromo NativeAd Called ---------->");
  Vantrel* vt = Vantrel::Instance().get();
  if (!vt->ShowCrosspromoNativeVideoAd()) vt->ShowCrosspromoNativeAd();
}

// The loading screen hides the native advertisement before its placement; the
// controller's own hide destroys it, so the facade leaves it alone.
void AdsManager::HideCrosspromoNativeAd() {}

// True means that the placement is known, not that anything appeared: switched-off, held-back and
// not-ready requests return true as well.
bool AdsManager::ShowAds(PlacementNames placementName) {
  auto placement = LUDSettings::GetPlacementByName(placementName);
  if (!placement) {
    SharedUtils::ShowWarning_LUD("Placement not defined for " + NameOf(placementName) + " in LUDSettings !");
    return false;
  }
  if (!LUDSettings::IsAdvertisementsEnabled()) {
    SharedUtils::ShowWarning_LUD("Ads are turned off for this Project !");
    return true;
  }
  if (!placement->Use) {
    SharedUtils::ShowMessage_LUD("Ads are turned off for this Placement !");
    return true;
  }
  // Only a ready controller could show anything: otherwise the calls below log why not.
  const Vantrel* vt = Vantrel::Instance().get();
  if (const std::string why = vt && vt->IsInitialized ? AdPacing::HoldBack(placement->PlacementName) : "";
      !why.empty()) {
    SharedUtils::ShowMessage_LUD("Advertisement held back (" + why + ") ----------> Placement Name : " +
                                 NameOf(placement->PlacementName));
    return true;
  }
  // The three functions below do not ask HoldBack themselves, so a direct call to one of them is
  // not subject to the pacing rules.
  switch (placement->PlacementType) {
    case PlacementTypes::Network: ShowAdvertisement(placement->PlacementName); break;
    case PlacementTypes::CrossPromo: ShowHouseAdvertisement(placement->PlacementName); break;
    case PlacementTypes::Both: ShowHouseAdvertisementConditional(placement->PlacementName); break;
  }
  return true;
}

void AdsManager::ShowAdvertisement(PlacementNames placementName) {
  if (!ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Show Advertisement Called ----------> Placement Name : " + NameOf(placementName));
  // Only a true result is recorded, so a request that showed nothing leaves no entry in the
  // journal.
  if (Vantrel::Instance()->ShowInterstitial()) Shown("mediation", placementName);
}

// With cross-promotion off this returns without trying the network; the fallback is only for an
// enabled cross-promotion that had nothing to show. The banner is hidden only after a house
// advertisement was shown.
void AdsManager::ShowHouseAdvertisement(PlacementNames placementName) {
  if (!LUDSettings::IsCrossPromoEnabled() || !ControllerReady()) return;
  Vantrel* vt = Vantrel::Instance().get();
  if (vt->ShowCrosspromoInterstitialVideo()) {
    Shown("crosspromo", placementName);
    HideBanner();
    SharedUtils::ShowMessage_LUD("Show CrossPromo Interstitial Video Called ----------> Placement Name : " +
                                 NameOf(placementName));
  } else if (vt->ShowCrosspromoInterstitial()) {
    Shown("crosspromo", placementName);
    HideBanner();
    SharedUtils::ShowMessage_LUD("Show CrossPromo Interstitial Called ----------> Placement Name : " +
                                 NameOf(placementName));
  } else {
    ShowAdvertisement(placementName);
  }
}

// With cross-promotion off, each request goes to the network and the counter stays as it is.
// Otherwise the save data is needed to choose a route, and without it nothing is shown.
void AdsManager::ShowHouseAdvertisementConditional(PlacementNames placementName) {
  if (!LUDSettings::IsCrossPromoEnabled()) {
    ShowAdvertisement(placementName);
    return;
  }
  if (!ControllerReady() || !Ludora::SaveData::Instance()) return;
  Ludora::SaveData& save = *Ludora::SaveData::Instance();
  const int32_t c = save.TolvarAdsConditionalCounter;
  // Counting from 0, the values run 0, 1, 2, 3, 4, 5, 6 and then 1 again. The house route is taken
  // at 0 and 5, so on requests 1, 6, 12 and 18.
  if (c % 5 == 0)
    ShowHouseAdvertisement(placementName);
  else
    ShowAdvertisement(placementName);
  // The counter moves on whether or not the chosen route showed anything, and it is saved at once
  // so that the rotation carries on in the next run.
  save.TolvarAdsConditionalCounter = c > 5 ? 1 : c + 1;
  Ludora::LUD_SaveLoad::SaveProgress();
}

void AdsManager::ShowBanner(PlacementNames placementName) {
  if (!ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Show Banner Called ----------> Placement Name : " + NameOf(placementName));
  Vantrel* vt = Vantrel::Instance().get();
  // Read before the call, so that only a banner already loaded at the request is recorded under
  // this placement.
  const bool displays = vt->isBannerLoaded;  // a loaded banner is displayed at once
  vt->ShowBanner();
  if (displays)
    if (VT_GameAnalytics* a = vt->_GameAnalytics.get()) a->PlacementAdShown("banner", "mediation", NameOf(placementName));
}

void AdsManager::HideBanner() {
  if (!ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Hide Banner Called ---------->");
  Vantrel::Instance()->HideBanner();
}

void AdsManager::SceneLoadEvent(const std::string& CurrentScene) {
  if (!ControllerReady()) return;
  Vantrel::Instance()->SceneLoadEvent(CurrentScene);
}

void AdsManager::LevelStartedEvent(int levelIndex) {
  if (!ControllerReady()) return;
  Vantrel::Instance()->LevelStartEvent(levelIndex);
}

void AdsManager::LevelCompletedEvent(int levelIndex) {
  // Clears the run of losses, and may end the grace period, even while no controller is ready.
  AdPacing::LevelWon(levelIndex);
  if (!ControllerReady()) return;
  Vantrel::Instance()->LevelWinEvent(levelIndex);
}

// The loss counts even without a ready controller. Report it before asking for the LevelFailed
// placement: with the retry rule on and three losses per interstitial, losses 1 and 2 in a row are
// held back and the third is let through.
void AdsManager::LevelFailedEvent(int levelIndex) {
  AdPacing::LevelLost();
  if (!ControllerReady()) return;
  Vantrel::Instance()->LevelFailedEvent(levelIndex);
}

}  // namespace TolvarInteractive::Vantrel
