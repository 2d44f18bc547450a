// The shows: each kind's ready creative decoded into its pictures and handed to a view made
// from the kind's template, and the removal of a kind's views and pictures.
#include <random>

#include "core/SharedUtils.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/TolvarAdKinds.h"
#include "crosspromo/TolvarAds.h"
#include "crosspromo/TolvarAdsBanner.h"
#include "crosspromo/TolvarAdsIcon.h"
#include "crosspromo/TolvarAdsInterstitial.h"
#include "crosspromo/TolvarAdsInterstitialVideo.h"
#include "crosspromo/TolvarAdsNative.h"
#include "crosspromo/TolvarAdsNativeVideo.h"
#include "crosspromo/TolvarAdsVideo.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "mediation/VTSettings.h"
#include "mediation/Vantrel.h"

namespace TolvarInteractive::TolvarAds {

using Shared::SharedUtils;
using Vantrel::VTSettings;

namespace {

// A template file whose root carries the view component of its kind.
bool IsViewTemplate(const engine::Json* file, std::string_view view) {
  // Each check guards the access after it: the file must be an object with a non-empty "objects"
  // array whose first entry is an object holding a "components" array. One component there whose
  // "type" equals the view's name is enough. Entries of another shape are skipped, and later
  // objects are not looked at, since the view has to sit on the root.
  if (!file || !file->is_object() || !file->contains("objects")) return false;
  const engine::Json& objects = (*file)["objects"];
  if (!objects.is_array() || objects.empty() || !objects[0].is_object() || !objects[0].contains("components"))
    return false;
  const engine::Json& components = objects[0]["components"];
  if (!components.is_array()) return false;
  for (const engine::Json& c : components)
    if (c.is_object() && c.contains("type") && c["type"].is_string() && c["type"].get<std::string>() == view)
      return true;
  return false;
}

// One generator serves all promo picks. It is seeded once, at the first call, so picks made in
// quick succession continue one sequence instead of starting anew.
std::mt19937& PromoRandom() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

// Passes the picture itself to each view of the type, so the widgets can be matched against it;
// the caller must still hold it at this point.
template <class View>
void ReleaseFrom(const render::TexturePtr& picture) {
  for (View* view : engine::World::Get().FindObjectsOfType<View>(true))
    ViewWidgets::ReleasePicture(view->Components, picture);
}

// Drops one of the owner's pictures, and takes it from the widgets of the views of the
// kinds that share it: a view still on screen loses the picture too.
template <class... Views>
void DestroyPicture(render::TexturePtr& picture) {
  // The views are visited before the reset, because ReleaseFrom needs the picture to know what to
  // take away. The fold runs ReleaseFrom once for each listed view type. With no picture or no
  // current world there is nothing to visit, and only the owner's reference is cleared.
  if (picture && engine::World::Current()) (ReleaseFrom<Views>(picture), ...);
  picture.reset();
}

// Finds the views by type rather than through the owner's references: each interstitial show makes
// a new view, and the owner's reference holds only the latest one.
template <class View>
void DestroyViews() {
  for (View* view : engine::World::Get().FindObjectsOfType<View>()) engine::Destroy(&view->gameObject());
}

}  // namespace

// Picks the templates for the game's orientation: each path is the template folder, the
// orientation's name and the kind's template name joined as they stand, so any separator has to be
// part of those strings. Views already kept are not rebuilt, because KeptOrNewView returns them
// without looking at the template.
void TolvarAds::LoadTemplates() {
  const std::string folder =
      std::string(kTemplateFolder) + std::string(engine::ToName(SharedUtils::GameOrientation()));
  for (const AdKind& k : AdKinds()) {
    const std::string path = folder + k.templateName;
    engine::TemplateRef& slot = templates_[static_cast<size_t>(k.kind)];
    // Cleared first, so a file that is missing or lacks its view leaves the slot empty instead of
    // keeping an earlier path. KeptOrNewView then warns and makes no view.
    slot = {};
    if (IsViewTemplate(engine::Resources::LoadJson(path), k.view)) slot.path = path;
  }
}

const engine::TemplateRef& TolvarAds::TemplateOf(AdTypes adType) const {
  // Static, because the function returns a reference that must outlive the call. A kind beyond the
  // table gets this empty template.
  static const engine::TemplateRef kNone;
  const auto i = static_cast<size_t>(adType);
  return i < templates_.size() ? templates_[i] : kNone;
}

// Returns the kept view if there is one, otherwise makes one from the kind's template and stores
// it in kept. Callers that want one view refilled at every show pass a member; the interstitials
// pass an empty local reference, which forces a new view. The result is null when the template is
// empty, cannot be instantiated or has no such component on its root, so callers have to check it.
template <class View>
View* TolvarAds::KeptOrNewView(engine::Ref<View>& kept, AdTypes adType) {
  if (kept) return kept.get();
  const engine::TemplateRef& tmpl = TemplateOf(adType);
  if (tmpl.empty()) {
    SharedUtils::ShowWarning_VT(std::string(engine::ToName(adType)) + " Ad has no view template");
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(tmpl);
  View* view = made ? made->GetComponent<View>() : nullptr;
  kept = view;
  return view;
}

// Folds an absent path and a picture that could not be obtained into one empty result, so a caller
// that has checked the optional can use the texture without a second null test.
std::optional<render::TexturePtr> TolvarAds::Decode(const std::optional<std::string>& path, render::PixelSize box) {
  if (!path) return std::nullopt;
  render::TexturePtr picture = pictures_->Get(*path, box);
  if (!picture) return std::nullopt;
  return picture;
}

std::string TolvarAds::GetPromoText(int32_t adIndex) {
  // The sign is tested before the cast: -1 turned into size_t would become a huge number rather
  // than a negative one.
  if (adIndex < 0 || static_cast<size_t>(adIndex) >= adData.size()) return {};
  const auto& messages = adData[static_cast<size_t>(adIndex)].promoMessage;
  // A project without messages shows none.
  if (!messages || messages->empty()) return {};
  // Both ends of the distribution are included, hence the minus one: three messages give 0, 1 or
  // 2. With an empty list the subtraction would wrap around, which the check above prevents.
  std::uniform_int_distribution<size_t> pick(0, messages->size() - 1);
  return (*messages)[pick(PromoRandom())];
}

void TolvarAds::ShowIconAd() {
  if (!VTSettings::EnableIconAd() || !isIconAdReady) {
    SharedUtils::ShowWarning_VT("Icon Ad either not enabled or not ready!");
    return;
  }
  AdData* P = Current(AdTypes::ICON);
  if (!P) return;
  // Decoded before the old icon is dropped, so a picture that cannot be obtained leaves the icon
  // on screen as it was.
  std::optional<render::TexturePtr> picture = Decode(LocalPath(P->project, P->iconFileLink), kIconBox);
  if (!picture) return;
  DestroyPicture<TolvarAdsIcon>(icon);
  icon = *picture;
  TolvarAdsIcon* view = KeptOrNewView(iconView_, AdTypes::ICON);
  if (!view) return;
  view->CreateAd(this, P->name, P->downloadLink);
  // Reached only after the view has been filled; the earlier returns request nothing. It stands
  // after the last use of P, which points into the owner's data.
  RequestIconAd();
}

void TolvarAds::ShowBannerAd() {
  if (!VTSettings::EnableBannerAd() || !isBannerAdReady) {
    SharedUtils::ShowWarning_VT("Banner Ad either not enabled or not ready!");
    return;
  }
  // Here the old picture goes before the new one is looked up, unlike in ShowIconAd: when the
  // lookup or decoding fails, bannerIcon stays empty.
  DestroyPicture<TolvarAdsBanner>(bannerIcon);
  AdData* P = Current(AdTypes::BANNER);
  if (!P) return;
  std::optional<render::TexturePtr> picture = Decode(LocalPath(P->project, P->iconFileLink), kIconBox);
  if (!picture) return;
  bannerIcon = *picture;
  TolvarAdsBanner* view = KeptOrNewView(bannerView_, AdTypes::BANNER);
  if (!view) return;
  // currentBanner is a position in BannerAds, and the entry there is the index into adData. With
  // BannerAds holding 4 and 7, a currentBanner of 1 picks a message of adData[7]. The other kinds'
  // lists are used in the same way.
  view->CreateAd(bannerIcon, P->name, GetPromoText(BannerAds[static_cast<size_t>(currentBanner)]), P->downloadLink);
  RequestBanneAd();
}

// Writes the two outputs only after both pictures have been decoded, so a failure on the still
// image cannot leave a new icon paired with an old or missing still.
bool TolvarAds::DecodeIconAndStill(const AdData& ad, render::PixelSize stillBox, render::TexturePtr& icon,
                                   render::TexturePtr& still) {
  std::optional<render::TexturePtr> iconPicture = Decode(LocalPath(ad.project, ad.iconFileLink), kIconBox);
  if (!iconPicture) return false;
  std::optional<render::TexturePtr> stillPicture = Decode(LocalPath(ad.project, StillLink(ad)), stillBox);
  if (!stillPicture) return false;
  icon = *iconPicture;
  still = *stillPicture;
  return true;
}

bool TolvarAds::ShowInterstitialAd() {
  // Asked before anything is touched, so a show refused for coming too early leaves the pictures
  // and views of the previous one alone.
  if (!Vantrel::Vantrel::CanShowAd()) {
    SharedUtils::ShowMessage_VT("Cannot show interstitial before 30 seconds !");
    return false;
  }
  if (!VTSettings::EnableInterstitialAd() || !isInterstitialAdReady) {
    SharedUtils::ShowWarning_VT("Interstitial Ad either not enabled or not ready!");
    return false;
  }
  // Both interstitial kinds share these two pictures, so they are taken from the widgets of both
  // view types, whichever kind is being shown.
  DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialIcon);
  DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialAdImage);
  AdData* P = Current(AdTypes::INTERSTITIAL);
  if (!P) return false;
  if (!DecodeIconAndStill(*P, kInterstitialImageBox, interstitialIcon, interstitialAdImage)) return false;
  // A new view at every show.
  engine::Ref<TolvarAdsInterstitial> fresh;
  TolvarAdsInterstitial* view = KeptOrNewView(fresh, AdTypes::INTERSTITIAL);
  if (!view) return false;
  // Stored only once the view exists, so a failed show does not overwrite the reference to the
  // previous view.
  interstitialView_ = view;
  view->CreateAd(P->name, GetPromoText(InterstitialAds[static_cast<size_t>(currentInterstitial)]), P->downloadLink,
                 this);
  RequestInterstitialAd();
  return true;
}

bool TolvarAds::ShowInterstitialVideoAd() {
  if (!Vantrel::Vantrel::CanShowAd()) {
    SharedUtils::ShowMessage_VT("Cannot show interstitial before 30 seconds !");
    return false;
  }
  if (!VTSettings::EnableIntersitialVideoAd() || !isInterstitialVideoAdReady) {
    SharedUtils::ShowWarning_VT("Interstitial Video Ad either not enabled or not ready!");
    return false;
  }
  DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialIcon);
  DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialAdImage);
  AdData* P = Current(AdTypes::INTERSTITIALVIDEO);
  if (!P) return false;
  const std::optional<std::string> iconPath = LocalPath(P->project, P->iconFileLink);
  const std::optional<std::string> stillPath = LocalPath(P->project, StillLink(*P));
  const std::optional<std::string> videoPath = LocalPath(P->project, VideoLink(*P, AdTypes::INTERSTITIALVIDEO));
  // The video file is checked before the pictures are decoded, which spares that work when there
  // is nothing to play.
  if (!videoPath || !FileExists(*videoPath)) return false;
  std::optional<render::TexturePtr> iconPicture = Decode(iconPath, kIconBox);
  if (!iconPicture) return false;
  std::optional<render::TexturePtr> still = Decode(stillPath, kInterstitialVideoImageBox);
  if (!still) return false;
  // Assigned only after both have decoded; until then the owner's two pictures stay empty from the
  // drop above.
  interstitialIcon = *iconPicture;
  interstitialAdImage = *still;
  // A new view at every show.
  engine::Ref<TolvarAdsInterstitialVideo> fresh;
  TolvarAdsInterstitialVideo* view = KeptOrNewView(fresh, AdTypes::INTERSTITIALVIDEO);
  if (!view) return false;
  interstitialVideoView_ = view;
  view->CreateAd(P->name, GetPromoText(InterstitialVideoAds[static_cast<size_t>(currentInterstitialVideo)]),
                 P->downloadLink, *videoPath, this);
  RequestInterstitialVideoAd();
  return true;
}

void TolvarAds::ShowVideoAd() { ShowVideo(std::nullopt); }

void TolvarAds::ShowVideoWithPosition(float PosX, float PosY) { ShowVideo(engine::Vec2(PosX, PosY)); }

void TolvarAds::ShowVideo(std::optional<engine::Vec2> position) {
  // Any call replaces a wait left by an earlier one. Without this, three calls made while no video
  // is ready would register ShowVideoAd three times. When the kind is disabled, the wait is
  // cancelled and not renewed.
  OnVideoAdReady().Remove(this, &TolvarAds::ShowVideoAd);
  if (!VTSettings::EnableVideoAd()) {
    SharedUtils::ShowWarning_VT(position ? "Video Ad not enabled !" : "Video Ad either not enabled or not ready!");
    return;
  }
  // A creative that is not ready, has no local path or whose file is gone all end with an empty
  // videoPath, and so with waiting for the ready event below. A missing view template instead
  // returns without waiting, since a later video would not help.
  AdData* P = isVideoAdReady ? Current(AdTypes::VIDEO) : nullptr;
  std::optional<std::string> videoPath;
  if (P) {
    videoPath = LocalPath(P->project, VideoLink(*P, AdTypes::VIDEO));
    if (videoPath && !FileExists(*videoPath)) videoPath.reset();
  }
  if (videoPath) {
    TolvarAdsVideo* view = KeptOrNewView(videoView_, AdTypes::VIDEO);
    if (!view) return;
    if (position) {
      view->CreateAdWithPosition(position->x, position->y, *videoPath, P->name, P->downloadLink, this);
    } else {
      view->CreateAd(*videoPath, P->name, P->downloadLink, this);
    }
    RequestVideoAd();
    OnVideoAdReady().Remove(this, &TolvarAds::ShowVideoAd);
    return;
  }
  // Whichever call started the wait, the video shown when it ends is the unpositioned one.
  OnVideoAdReady().Add(this, &TolvarAds::ShowVideoAd);
  SharedUtils::ShowWarning_VT("Video Ad not ready yet!");
}

bool TolvarAds::ShowNativeAd() { return ShowNative(std::nullopt); }

bool TolvarAds::ShowNativeAdWithPosition(float PosX, float PosY) { return ShowNative(engine::Vec2(PosX, PosY)); }

bool TolvarAds::ShowNative(std::optional<engine::Vec2> position) {
  if (!VTSettings::EnableNativeAd() || !isNativeAdReady) {
    SharedUtils::ShowWarning_VT("Native Ad either not enabled or not ready!");
    return false;
  }
  // The still and icon are shared with the native video view, which therefore loses them too when
  // a native advertisement is shown.
  DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeAdImage);
  DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeIcon);
  AdData* P = Current(AdTypes::NATIVE);
  if (!P) return false;
  if (!DecodeIconAndStill(*P, kNativeImageBox, nativeIcon, nativeAdImage)) return false;
  TolvarAdsNative* view = KeptOrNewView(nativeView_, AdTypes::NATIVE);
  if (!view) return false;
  const std::string promo = GetPromoText(NativeAds[static_cast<size_t>(currentNative)]);
  // The same kept view is filled in both cases. Without a position its panel is not moved first,
  // so the placement starts from where an earlier call left it.
  if (position)
    view->CreateAdWithPosition(this, position->x, position->y, P->name, promo, P->downloadLink);
  else
    view->CreateAd(this, P->name, promo, P->downloadLink);
  RequestNativeAd();
  return true;
}

// Called for a first show and again by the view itself when its video ends. The view is kept, so
// the next video fills the same card. On a false result reached before CreateAd the card is not
// refilled.
bool TolvarAds::ShowNativeVideoAd() {
  if (!VTSettings::EnableNativeVideoAd() || !isNativeVideoAdReady) {
    SharedUtils::ShowWarning_VT("Native Video Ad either not enabled or not ready!");
    return false;
  }
  // Only the icon is dropped, since this kind shows its video in place of the still image;
  // nativeAdImage stays with the native view.
  DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeIcon);
  AdData* P = Current(AdTypes::NATIVEVIDEO);
  if (!P) return false;
  const std::optional<std::string> iconPath = LocalPath(P->project, P->iconFileLink);
  const std::optional<std::string> videoPath = LocalPath(P->project, VideoLink(*P, AdTypes::NATIVEVIDEO));
  // The icon's file is checked along with the video's, so a creative with either one missing is
  // turned down before any decoding.
  if (!iconPath || !FileExists(*iconPath) || !videoPath || !FileExists(*videoPath)) return false;
  std::optional<render::TexturePtr> iconPicture = Decode(iconPath, kIconBox);
  if (!iconPicture) return false;
  nativeIcon = *iconPicture;
  TolvarAdsNativeVideo* view = KeptOrNewView(nativeVideoView_, AdTypes::NATIVEVIDEO);
  if (!view) return false;
  view->CreateAd(this, P->name, GetPromoText(NativeVideoAds[static_cast<size_t>(currentNativeVideo)]), *videoPath,
                 P->downloadLink);
  RequestNativeVideoAd();
  return true;
}

// Removes a kind's views first and then the pictures the owner holds for it. Where two kinds share
// pictures, removing one also takes them from the other's views: destroying INTERSTITIAL leaves a
// video interstitial on screen but without its icon and still image. A kind without a case of its
// own is ignored.
void TolvarAds::DestroyAd(AdTypes adType) {
  switch (adType) {
    case AdTypes::ICON:
      DestroyViews<TolvarAdsIcon>();
      DestroyPicture<TolvarAdsIcon>(icon);
      break;
    case AdTypes::BANNER:
      DestroyViews<TolvarAdsBanner>();
      DestroyPicture<TolvarAdsBanner>(bannerIcon);
      break;
    case AdTypes::INTERSTITIAL:
      DestroyViews<TolvarAdsInterstitial>();
      DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialIcon);
      DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialAdImage);
      break;
    case AdTypes::INTERSTITIALVIDEO:
      DestroyViews<TolvarAdsInterstitialVideo>();
      DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialIcon);
      DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialAdImage);
      break;
    case AdTypes::VIDEO:
      for (TolvarAdsVideo* view : engine::World::Get().FindObjectsOfType<TolvarAdsVideo>()) {
        // The player's texture is released while the view can still be reached. This kind has no
        // picture held by the owner, so nothing more has to be dropped.
        if (auto* p = view->player.get()) p->ReleaseTexture();
        engine::Destroy(&view->gameObject());
      }
      break;
    case AdTypes::NATIVE:
      DestroyViews<TolvarAdsNative>();
      DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeIcon);
      DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeAdImage);
      break;
    case AdTypes::NATIVEVIDEO:
      // Written out instead of using DestroyViews, because each player has to release its texture
      // before its object is destroyed.
      for (TolvarAdsNativeVideo* view : engine::World::Get().FindObjectsOfType<TolvarAdsNativeVideo>()) {
        if (auto* p = view->player.get()) p->ReleaseTexture();
        engine::Destroy(&view->gameObject());
      }
      DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeIcon);
      DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeAdImage);
      break;
    default:
      break;
  }
}

}  // namespace TolvarInteractive::TolvarAds
