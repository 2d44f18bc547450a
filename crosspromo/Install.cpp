/*
 * Registers the cross-promotion component types with the engine registry it is given: TolvarAds,
 * which runs the rotation, and one view component for each of the seven advertisement kinds.
 */
#include "crosspromo/Install.h"

#include "engine/Registry.h"
#include "crosspromo/TolvarAds.h"
#include "crosspromo/TolvarAdsBanner.h"
#include "crosspromo/TolvarAdsIcon.h"
#include "crosspromo/TolvarAdsInterstitial.h"
#include "crosspromo/TolvarAdsInterstitialVideo.h"
#include "crosspromo/TolvarAdsNative.h"
#include "crosspromo/TolvarAdsNativeVideo.h"
#include "crosspromo/TolvarAdsVideo.h"

namespace trooper::crosspromo {

// The view types bear the names in the `view` column of the kinds table, so a kind added there
// needs its component registered here too.
void Install(engine::Registry& registry) {
  registry.Register<TolvarInteractive::TolvarAds::TolvarAds>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsBanner>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsIcon>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsInterstitial>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsInterstitialVideo>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsNative>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsNativeVideo>();
  registry.Register<TolvarInteractive::TolvarAds::TolvarAdsVideo>();
}

}  // namespace trooper::crosspromo
