// A hook for looking at the cross-promotion advertisements before the mediation controller
// forwards to them: `trooper --crosspromo-showcase KIND` (Icon, Banner, Interstitial, Native,
// InterstitialVideo, Video or NativeVideo) starts the cross-promotion component against the run's product server and shows
// that kind once it is ready. The interstitial's show gate belongs to the controller and is
// closed in this build, so the hook fills the interstitial views itself.
#pragma once

#include <string>

namespace app::demo {

// False (and nothing installed) for a kind it does not know.
bool InstallCrossPromoShowcase(const std::string& kind);

}  // namespace app::demo
