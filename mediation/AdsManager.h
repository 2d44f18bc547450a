// The one door through which the game and the menus ask for advertisements by placement
// and report scene and level events. It keeps no state of its own.
//
// Every request first needs a live, initialised mediation controller (Vantrel). Without
// one it logs "Vantrel Instance Not Available !"; with one still starting, "Vantrel
// Instance Not Initialized !", and asks it to initialise. Either way nothing more is done.
#pragma once

#include <string>

#include "core/Enums.h"

namespace TolvarInteractive::Vantrel {

using Shared::PlacementNames;

class AdsManager {
 public:
  // Whether a live mediation controller exists; logs the warning when it does not.
  static bool IsVTAvailable();
  // Whether that controller has finished initialising. Only meaningful after
  // IsVTAvailable() returned true.
  static bool IsVTInitialized();

  // Shows the advertisement of a placement as the project settings' placement list says.
  // False only when the placement is not in the list.
  static bool ShowAds(PlacementNames placementName);
  static void ShowAdvertisement(PlacementNames placementName);
  static void ShowHouseAdvertisement(PlacementNames placementName);
  static void ShowHouseAdvertisementConditional(PlacementNames placementName);

  // Cross-promotion advertisements outside the placements.
  static void ShowCrosspromoIcon();
  static void HideCrosspromoIcon();
  static void ShowCrosspromoVideo();
  static void ShowCrosspromoNativeAd();
  static void HideCrosspromoNativeAd();

  static void ShowBanner(PlacementNames placementName);
  static void HideBanner();

  static void SceneLoadEvent(const std::string& CurrentScene);
  // A level begun afresh (not a checkpoint restart), so the analytics count its starts.
  static void LevelStartedEvent(int levelIndex);
  static void LevelCompletedEvent(int levelIndex);
  static void LevelFailedEvent(int levelIndex);

 private:
  static bool ControllerReady() { return IsVTAvailable() && IsVTInitialized(); }
};

}  // namespace TolvarInteractive::Vantrel
