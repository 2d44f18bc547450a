/*
 * Puts one chosen kind of cross-promotion ad on screen without a player having to reach it. The
 * install function turns the kind's name into an AdTypes value and hangs a component on an object
 * that outlives scene loads. On start that component enables its one kind in the settings, then
 * adds and initialises the ad component beside itself. From then on each update polls that kind's
 * ready flag until a show has been made, and shown_ ends the polling. Both interstitial kinds are
 * assembled here from the ad's data, while the others go through the ad component's own show
 * calls.
 */
#include "app/demo/CrossPromoShowcase.h"

#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "crosspromo/CreativeLink.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/TolvarAds.h"
#include "crosspromo/TolvarAdsInterstitial.h"
#include "crosspromo/TolvarAdsInterstitialVideo.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/PageReport.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "mediation/VTSettings.h"

namespace app::demo {

namespace {

using TolvarInteractive::Shared::AdTypes;
using TolvarInteractive::TolvarAds::TolvarAds;
using TolvarInteractive::Vantrel::VTSettings;

// Through the component's decoding worker, as its own shows take pictures.
render::TexturePtr Picture(TolvarAds& ads, int32_t project, const std::string& link, render::PixelSize box) {
  // A link that yields no local path gives a null texture, without asking the picture store.
  auto path = TolvarInteractive::TolvarAds::CreativeLocalPath(engine::Application::persistentDataPath(), project, link);
  return path ? ads.pictures().Get(*path, box) : nullptr;
}

class CrossPromoShowcase : public engine::Component {
  ENGINE_COMPONENT(CrossPromoShowcase)
 public:
  AdTypes kind = AdTypes::ICON;

  void Start() override {
    TolvarInteractive::Ludora::Settings::LUDSettings::OverrideSharedData();
    // What the cross-promotion does is the point of the hook.
    TolvarInteractive::Shared::SharedUtils::EnableLogs() = true;
    // Each flag is a comparison with the same kind, so at most one ends up true: BANNER sets
    // enableBannerAd and clears the other six. This also overwrites whatever the settings held,
    // and is done before the ad component exists.
    VTSettings& vt = VTSettings::Instance();
    vt.enableIconAd = kind == AdTypes::ICON;
    vt.enableBannerAd = kind == AdTypes::BANNER;
    vt.enableInterstitialAd = kind == AdTypes::INTERSTITIAL;
    vt.enableNativeAd = kind == AdTypes::NATIVE;
    vt.enableIntersitialVideoAd = kind == AdTypes::INTERSTITIALVIDEO;
    vt.enableVideoAd = kind == AdTypes::VIDEO;
    vt.enableNativeVideoAd = kind == AdTypes::NATIVEVIDEO;
    ads_ = gameObject().AddComponent<TolvarAds>();
    ads_->Initialize();
  }

  void Update() override {
    // A one-time latch: after the first show, later frames return here. Until then a kind that is
    // not ready is simply looked at again next frame.
    if (shown_ || !ads_) return;
    switch (kind) {
      case AdTypes::ICON:
        if (ads_->isIconAdReady) ads_->ShowIconAd(), shown_ = true;
        break;
      case AdTypes::BANNER:
        if (ads_->isBannerAdReady) ads_->ShowBannerAd(), shown_ = true;
        break;
      case AdTypes::NATIVE:
        if (ads_->isNativeAdReady) shown_ = ads_->ShowNativeAd();
        // The native kinds report whether they showed, so a false leaves the latch open and the
        // next frame tries again; the icon and banner latch on the call itself.
        break;
      case AdTypes::INTERSTITIAL:
        if (ads_->isInterstitialAdReady) ShowInterstitial();
        break;
      case AdTypes::INTERSTITIALVIDEO:
        if (ads_->isInterstitialVideoAdReady) ShowInterstitialVideo();
        break;
      case AdTypes::VIDEO:
        // The view chains itself from then on.
        if (ads_->isVideoAdReady) ads_->ShowVideoAd(), shown_ = true;
        break;
      case AdTypes::NATIVEVIDEO:
        if (ads_->isNativeVideoAdReady) shown_ = ads_->ShowNativeVideoAd();
        break;
      default:
        break;
    }
  }

  template <class V>
  void VisitFields(V&) {}

 private:
  void ShowInterstitial() {
    // Latched before anything is built, so a template that gives no view is not instantiated again
    // every frame.
    shown_ = true;
    // Two lookups: the current position picks an entry of InterstitialAds, and that entry is an
    // index into adData. With position 1 and entries 4 and 7, the ad is adData[7].
    const auto& ad = ads_->adData[static_cast<size_t>(ads_->InterstitialAds[static_cast<size_t>(ads_->currentInterstitial)])];
    ads_->interstitialIcon = Picture(*ads_, ad.project, ad.iconFileLink, TolvarAds::kIconBox);
    ads_->interstitialAdImage = Picture(*ads_, ad.project,
                                        ad.interstitialFileLink[static_cast<size_t>(ad.interstitialFileCounter)],
                                        TolvarAds::kInterstitialImageBox);
    engine::GameObject* made = engine::Instantiate(ads_->TemplateOf(AdTypes::INTERSTITIAL));
    auto* view = made ? made->GetComponent<TolvarInteractive::TolvarAds::TolvarAdsInterstitial>() : nullptr;
    if (view) view->CreateAd(ad.name, ad.promoMessage ? ad.promoMessage->front() : "", ad.downloadLink, ads_);
    if (view) engine::PageReport::Note("cross-promotion interstitial of " + ad.name);
  }

  void ShowInterstitialVideo() {
    shown_ = true;
    const auto& ad =
        ads_->adData[static_cast<size_t>(ads_->InterstitialVideoAds[static_cast<size_t>(ads_->currentInterstitialVideo)])];
    ads_->interstitialIcon = Picture(*ads_, ad.project, ad.iconFileLink, TolvarAds::kIconBox);
    // With two links, counters 0 and 1 pass; -1 or 2 leaves interstitialAdImage as it was, and the
    // ad goes on without a new picture.
    if (ad.interstitialFileCounter >= 0 && static_cast<size_t>(ad.interstitialFileCounter) < ad.interstitialFileLink.size())
      ads_->interstitialAdImage = Picture(*ads_, ad.project,
                                          ad.interstitialFileLink[static_cast<size_t>(ad.interstitialFileCounter)],
                                          TolvarAds::kInterstitialVideoImageBox);
    // No video at this counter means no view at all, and as shown_ is already set, it is not tried
    // again.
    if (ad.interstitialVideoCounter < 0 || static_cast<size_t>(ad.interstitialVideoCounter) >= ad.interstitialVideoLink.size())
      return;
    auto video = TolvarInteractive::TolvarAds::CreativeLocalPath(
        engine::Application::persistentDataPath(), ad.project, ad.interstitialVideoLink[static_cast<size_t>(ad.interstitialVideoCounter)]);
    engine::GameObject* made = engine::Instantiate(ads_->TemplateOf(AdTypes::INTERSTITIALVIDEO));
    auto* view = made ? made->GetComponent<TolvarInteractive::TolvarAds::TolvarAdsInterstitialVideo>() : nullptr;
    if (view && video)
      view->CreateAd(ad.name, ad.promoMessage ? ad.promoMessage->front() : "", ad.downloadLink, *video, ads_);
    if (view && video) engine::PageReport::Note("cross-promotion video of " + ad.name);
  }

  // Null until Start has run, which is why Update tests it.
  TolvarAds* ads_ = nullptr;
  bool shown_ = false;
};

REGISTER_COMPONENT(CrossPromoShowcase);

}  // namespace

// The match is exact, capitals included: "Icon" is taken, "icon" returns false. An unknown name
// returns before the host object is created, so a refusal leaves the world untouched.
bool InstallCrossPromoShowcase(const std::string& kind) {
  AdTypes type;
  if (kind == "Icon") type = AdTypes::ICON;
  else if (kind == "Banner") type = AdTypes::BANNER;
  else if (kind == "Interstitial") type = AdTypes::INTERSTITIAL;
  else if (kind == "Native") type = AdTypes::NATIVE;
  else if (kind == "InterstitialVideo") type = AdTypes::INTERSTITIALVIDEO;
  else if (kind == "Video") type = AdTypes::VIDEO;
  else if (kind == "NativeVideo") type = AdTypes::NATIVEVIDEO;
  else return false;
  engine::GameObject* host = engine::World::Get().CreateObject("CrossPromoShowcase");
  // Made before the first scene loads: it must outlive that load.
  engine::DontDestroyOnLoad(host);
  // Start derives the settings flags from kind, so it has to be in place before Start runs;
  // otherwise the default, ICON, would be enabled.
  host->AddComponent<CrossPromoShowcase>()->kind = type;
  return true;
}

}  // namespace app::demo
