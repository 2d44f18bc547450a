/*
 * Holds one constant row per advertisement kind, so that code walking the rows can reach each
 * kind's fields in a TolvarAds through member pointers. The rows hold no state of their own: list,
 * position, ready flag and counter live in the component they are applied to.
 */
#include "crosspromo/TolvarAdKinds.h"

#include "mediation/VTSettings.h"

namespace TolvarInteractive::TolvarAds {

namespace {

using Vantrel::VTSettings;
using T = TolvarAds;

// Row order has an effect: ShuffleAdCounters raises the seed once per row, so moving a row changes
// the seeds of the lists it passes. The switch is kept as a function, so each call reads the
// setting as it is then.
constexpr AdKind kKinds[] = {
    {AdTypes::ICON, "/IconAd", "TolvarAdsIcon", &VTSettings::EnableIconAd, &T::IconAds, &T::currentIcon,
     &T::isIconAdReady, &T::iconFilesCounter},
    {AdTypes::BANNER, "/BannerAd", "TolvarAdsBanner", &VTSettings::EnableBannerAd, &T::BannerAds, &T::currentBanner,
     &T::isBannerAdReady, &T::bannerFilesCounter},
    {AdTypes::INTERSTITIAL, "/InterstitialAd", "TolvarAdsInterstitial", &VTSettings::EnableInterstitialAd,
     &T::InterstitialAds, &T::currentInterstitial, &T::isInterstitialAdReady, &T::interstitialFilesCounter},
    {AdTypes::INTERSTITIALVIDEO, "/InterstitialVideoAd", "TolvarAdsInterstitialVideo",
     &VTSettings::EnableIntersitialVideoAd, &T::InterstitialVideoAds, &T::currentInterstitialVideo,
     &T::isInterstitialVideoAdReady, &T::interstitialVideoFilesCounter},
    {AdTypes::VIDEO, "/VideoAd", "TolvarAdsVideo", &VTSettings::EnableVideoAd, &T::VideoAds, &T::currentVideo,
     &T::isVideoAdReady, &T::videoFilesCounter},
    {AdTypes::NATIVE, "/NativeAd", "TolvarAdsNative", &VTSettings::EnableNativeAd, &T::NativeAds, &T::currentNative,
     &T::isNativeAdReady, &T::nativeFilesCounter},
    {AdTypes::NATIVEVIDEO, "/NativeVideoAd", "TolvarAdsNativeVideo", &VTSettings::EnableNativeVideoAd,
     &T::NativeVideoAds, &T::currentNativeVideo, &T::isNativeVideoAdReady, &T::nativeVideoFilesCounter},
};

}  // namespace

std::span<const AdKind> AdKinds() { return kKinds; }

// The pointer leads into the static table and stays valid for the whole run; callers must expect
// null.
const AdKind* FindAdKind(AdTypes kind) {
  for (const AdKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace TolvarInteractive::TolvarAds
