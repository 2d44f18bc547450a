#include "mediation/AdsManager.h"

#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Enum.h"

namespace TolvarInteractive::Vantrel {

using Ludora::Settings::LUDSettings;
using Shared::PlacementTypes;
using Shared::SharedUtils;

namespace {
std::string NameOf(PlacementNames p) { return engine::NameOrValue(p); }
}  // namespace

bool AdsManager::IsVTAvailable() {
  // No mediation controller is part of this build yet.
  SharedUtils::ShowWarning_LUD("Vantrel Instance Not Available !");
  return false;
}

bool AdsManager::IsVTInitialized() {
  SharedUtils::ShowWarning_LUD("Vantrel Instance Not Initialized !");
  return false;
}

void AdsManager::ShowCrosspromoIcon() {
  if (!ControllerReady() || !LUDSettings::IsCrossPromoEnabled()) return;
  SharedUtils::ShowMessage_LUD("Show Crosspromo Icon Called ---------->");
}

void AdsManager::HideCrosspromoIcon() {
  if (!ControllerReady() || !LUDSettings::IsCrossPromoEnabled()) return;
  SharedUtils::ShowMessage_LUD("Hide Crosspromo Icon Called ---------->");
}

void AdsManager::ShowCrosspromoVideo() {
  if (!ControllerReady() || !LUDSettings::IsCrossPromoEnabled()) return;
  SharedUtils::ShowMessage_LUD("Show Crosspromo Video Called ---------->");
}

void AdsManager::ShowCrosspromoNativeAd() {
  if (!LUDSettings::IsCrossPromoEnabled() || !ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Show Crosspromo NativeAd Called ---------->");
}

// The loading screen hides the native advertisement before its placement; the
// controller's own hide destroys it, so the facade leaves it alone.
void AdsManager::HideCrosspromoNativeAd() {}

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
}

void AdsManager::ShowHouseAdvertisement(PlacementNames /*placementName*/) {
  if (!LUDSettings::IsCrossPromoEnabled() || !ControllerReady()) return;
}

void AdsManager::ShowHouseAdvertisementConditional(PlacementNames placementName) {
  if (!LUDSettings::IsCrossPromoEnabled()) {
    ShowAdvertisement(placementName);
    return;
  }
  if (!ControllerReady()) return;
}

void AdsManager::ShowBanner(PlacementNames placementName) {
  if (!ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Show Banner Called ----------> Placement Name : " + NameOf(placementName));
}

void AdsManager::HideBanner() {
  if (!ControllerReady()) return;
  SharedUtils::ShowMessage_LUD("Hide Banner Called ---------->");
}

void AdsManager::SceneLoadEvent(const std::string& /*CurrentScene*/) {
  if (!ControllerReady()) return;
}

void AdsManager::LevelCompletedEvent(int /*levelIndex*/) {
  if (!ControllerReady()) return;
}

void AdsManager::LevelFailedEvent(int /*levelIndex*/) {
  if (!ControllerReady()) return;
}

}  // namespace TolvarInteractive::Vantrel
