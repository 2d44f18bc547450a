// The cross-promotion component: it fetches the maker's other projects from the product
// server, keeps one rotation list per kind of advertisement, downloads each creative into
// the persistent data folder (fresh for 168 hours), and shows the ready ones through the
// kinds' view templates. The mediation controller adds it to its own long-lived object and
// forwards the game's show and hide requests; the views call back for rotation and closing.
//
// Creative links come from the network: a link is used as a path and in an address only
// after CreativeLink's checks, and a download never leaves a partial file behind.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "crosspromo/TolvarRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "render/Image.h"
#include "render/ImageScale.h"

namespace TolvarInteractive::TolvarAds {

class CreativePictures;
class TolvarAdsIcon;
class TolvarAdsBanner;
class TolvarAdsInterstitial;
class TolvarAdsNative;
class TolvarAdsInterstitialVideo;
class TolvarAdsVideo;
class TolvarAdsNativeVideo;

using Shared::AdTypes;

using OnAdsInitialize = engine::Event<>;
using onVideoAdReady = engine::Event<>;
using OnAdsInitializeFail = engine::Event<>;
using OnAdDisplay = engine::Event<AdTypes>;

class TolvarAds : public engine::Component {
  ENGINE_COMPONENT(TolvarAds)
 public:
  // A downloaded creative larger than this is abandoned.
  static constexpr std::int64_t kMaxCreativeBytes = 32ll * 1024 * 1024;
  static constexpr double kFreshHours = 168.0;
  static constexpr const char* kTemplateFolder = "TolvarInteractive/Vantrel/TolvarAds/Prefabs/";

  int32_t currentIcon = -1, currentBanner = -1, currentInterstitial = -1, currentInterstitialVideo = -1,
          currentVideo = -1, currentNative = -1, currentNativeVideo = -1;
  int32_t seedValue = -1;
  bool isIconAdReady = false, isBannerAdReady = false, isInterstitialAdReady = false,
       isInterstitialVideoAdReady = false, isVideoAdReady = false, isNativeAdReady = false,
       isNativeVideoAdReady = false;
  std::vector<int32_t> IconAds, BannerAds, InterstitialAds, InterstitialVideoAds, VideoAds, NativeAds, NativeVideoAds;
  std::vector<int32_t> projects;
  std::vector<AdData> adData;
  render::TexturePtr icon, bannerIcon, interstitialIcon, interstitialAdImage, nativeIcon, nativeAdImage;
  bool isInitialized = false;
  int32_t iconFilesCounter = 0, bannerFilesCounter = 0, interstitialFilesCounter = 0,
          interstitialVideoFilesCounter = 0, videoFilesCounter = 0, nativeFilesCounter = 0,
          nativeVideoFilesCounter = 0;

  // The current world's events: each world has its own, and a new world starts with none.
  static OnAdsInitialize& OnAdsInitialized();
  static onVideoAdReady& OnVideoAdReady();
  static OnAdsInitializeFail& OnAdsInitializeFailed();
  static OnAdDisplay& OnAdDisplayed();

  TolvarAds();
  ~TolvarAds() override;
  void Update() override;
  void OnDestroy() override;

  // Start-up: templates, the two exchanges, the scene-change subscription. Once.
  void Initialize();

  // Appends one AdData per id and fills the rotation lists from the links reply, once the
  // reply has been read (public for the fuzz target of the links reply).
  void BuildCatalogue(const std::vector<int32_t>& ids, const std::vector<PromoText>& promoTxt,
                      const std::vector<CrossPromoURL>& links);
  // Helpers of the catalogue build (public for their own tests).
  static std::vector<std::string> GetLinks(int32_t project, AdTypes adType, const std::vector<CrossPromoURL>& url);
  static std::optional<std::vector<std::string>> GetPromoMessages(int32_t project,
                                                                  const std::vector<PromoText>& promoText);

  // Prepares the next advertisement of each kind.
  void RequestIconAd();
  void RequestBanneAd();
  void RequestInterstitialAd();
  void RequestInterstitialVideoAd();
  void RequestVideoAd();
  void RequestNativeAd();
  void RequestNativeVideoAd();

  // Shows the ready advertisement of a kind and prepares the next one.
  void ShowIconAd();
  void ShowBannerAd();
  bool ShowInterstitialAd();
  bool ShowInterstitialVideoAd();
  void ShowVideoAd();
  void ShowVideoWithPosition(float PosX, float PosY);
  bool ShowNativeAd();
  bool ShowNativeAdWithPosition(float PosX, float PosY);
  bool ShowNativeVideoAd();
  // Removes every view of a kind and its pictures.
  void DestroyAd(AdTypes adType);

  // The template a kind's views are made from (empty when it was missing).
  const engine::TemplateRef& TemplateOf(AdTypes adType) const;
  // The decoded pictures of the cached creatives (for tests and benchmarks).
  CreativePictures& pictures() { return *pictures_; }

  // The boxes the views draw pictures in; a picture is kept scaled to its box.
  static constexpr render::PixelSize kIconBox{256, 256};
  static constexpr render::PixelSize kInterstitialImageBox{1920, 1080};
  static constexpr render::PixelSize kInterstitialVideoImageBox{1600, 1200};
  static constexpr render::PixelSize kNativeImageBox{960, 540};

  template <class V>
  void VisitFields(V&) {}

 private:
  struct KindState {
    std::vector<int32_t>* list;
    int32_t* position;
    bool* ready;
    int32_t* filesCounter;
  };
  // Nothing for REWARDED and values outside the seven kinds.
  std::optional<KindState> StateOf(AdTypes adType);
  void Request(AdTypes adType);

  engine::Routine FetchProjectsMeta();
  engine::Routine ConfigureBaseAds(std::vector<int32_t> ids, std::vector<PromoText> promoTxt);
  void ShuffleAdCounters();
  void RequestEnabledKinds();

  void AdRequestHandler(AdTypes adType);
  void SetNextAdCounter(AdTypes adType);
  // Downloads one file of a request; `link` names it, `project` is the folder made for it;
  // a picture (drawn in `box`) is decoded once it is written.
  engine::Routine AdDownloadHandler(std::string downloadURL, std::string link, AdTypes adType, int32_t totalFiles,
                                    int32_t project, std::optional<render::PixelSize> box);
  static bool IsFileFresh(double hours);
  void AdRequestCompleted(AdTypes adType, int32_t TotalFiles);
  static bool FileExists(const std::string& path);

 public:
  // Has the background writer remove the cached folders of projects not in `projects`.
  void CleanExtraAds();

 private:
  void LoadTemplates();
  std::string GetPromoText(int32_t adIndex);
  void OnSceneChanged(engine::SceneInfo current, engine::SceneInfo next);

  // The current advertisement of a kind, or nothing before its first request.
  AdData* Current(AdTypes adType);
  // The local path of a link of `project`'s creatives, or nothing when the link is refused (logged).
  std::optional<std::string> LocalPath(int32_t project, const std::string& link) const;
  // The decoded picture of a cached file drawn in `box` (still decoding: empty until it is
  // done); nothing when the file is missing or does not decode.
  std::optional<render::TexturePtr> Decode(const std::optional<std::string>& path, render::PixelSize box);
  // The ad's icon and still picture, given to `icon` and `still` only when both decode.
  bool DecodeIconAndStill(const AdData& ad, render::PixelSize stillBox, render::TexturePtr& icon,
                          render::TexturePtr& still);
  // The still image of the project at its shared counter (empty link when it has none).
  static std::string StillLink(const AdData& ad);
  // The video of the small kind, or of the interstitial and native video kinds (their shared counter).
  static std::string VideoLink(const AdData& ad, AdTypes adType);
  // The small video's show: positioned or not.
  void ShowVideo(std::optional<engine::Vec2> position);
  // The native show, placed at `position` when one is given.
  bool ShowNative(std::optional<engine::Vec2> position);

  template <class View>
  View* KeptOrNewView(engine::Ref<View>& kept, AdTypes adType);

  std::array<engine::TemplateRef, 9> templates_;
  engine::Ref<TolvarAdsIcon> iconView_;
  engine::Ref<TolvarAdsBanner> bannerView_;
  engine::Ref<TolvarAdsInterstitial> interstitialView_;
  engine::Ref<TolvarAdsNative> nativeView_;
  engine::Ref<TolvarAdsInterstitialVideo> interstitialVideoView_;
  engine::Ref<TolvarAdsVideo> videoView_;
  engine::Ref<TolvarAdsNativeVideo> nativeVideoView_;
  int sceneSubscriptions_ = 0;
  std::unique_ptr<CreativePictures> pictures_;
};

}  // namespace TolvarInteractive::TolvarAds
