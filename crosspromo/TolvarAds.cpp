#include "crosspromo/TolvarAds.h"

#include <algorithm>
#include <random>

#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "core/SignedRequest.h"
#include "core/TolvarUtils.h"
#include "crosspromo/CreativeCache.h"
#include "crosspromo/CreativeLink.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/CrossPromoReplies.h"
#include "crosspromo/PromoTextBound.h"
#include "crosspromo/TolvarAdsBanner.h"
#include "crosspromo/TolvarAdsIcon.h"
#include "crosspromo/TolvarAdsInterstitial.h"
#include "crosspromo/TolvarAdsInterstitialVideo.h"
#include "crosspromo/TolvarAdsNative.h"
#include "crosspromo/TolvarAdsNativeVideo.h"
#include "crosspromo/TolvarAdsVideo.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "mediation/VTSettings.h"
#include "mediation/Vantrel.h"
#include "web/WebRequest.h"

REGISTER_COMPONENT(TolvarInteractive::TolvarAds::TolvarAds);

namespace TolvarInteractive::TolvarAds {

using Ludora::Settings::LUDSettings;
using Shared::SharedUtils;
using Vantrel::VTSettings;

OnAdsInitialize TolvarAds::OnAdsInitialized;
onVideoAdReady TolvarAds::OnVideoAdReady;
OnAdsInitializeFail TolvarAds::OnAdsInitializeFailed;
OnAdDisplay TolvarAds::OnAdDisplayed;

namespace {

ENGINE_ON_PROCESS_RESET([] {
  TolvarAds::OnAdsInitialized.Clear();
  TolvarAds::OnVideoAdReady.Clear();
  TolvarAds::OnAdsInitializeFailed.Clear();
  TolvarAds::OnAdDisplayed.Clear();
});

constexpr const char* kProjectsPath = "/tolvarads/scripts/fetchcpproject.php";
constexpr const char* kLinksPath = "/tolvarads/scripts/fetchcpadurl.php";

struct TemplateName {
  AdTypes kind;
  const char* name;
  const char* view;
};
constexpr TemplateName kTemplates[] = {
    {AdTypes::ICON, "/IconAd", "TolvarAdsIcon"},
    {AdTypes::BANNER, "/BannerAd", "TolvarAdsBanner"},
    {AdTypes::INTERSTITIAL, "/InterstitialAd", "TolvarAdsInterstitial"},
    {AdTypes::INTERSTITIALVIDEO, "/InterstitialVideoAd", "TolvarAdsInterstitialVideo"},
    {AdTypes::NATIVE, "/NativeAd", "TolvarAdsNative"},
    {AdTypes::NATIVEVIDEO, "/NativeVideoAd", "TolvarAdsNativeVideo"},
    {AdTypes::VIDEO, "/VideoAd", "TolvarAdsVideo"},
};

// A template file whose root carries the view component of its kind.
bool IsViewTemplate(const engine::Json* file, std::string_view view) {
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

void AddUnique(std::vector<int32_t>& list, int32_t i) {
  if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
}

// Adds one, wrapping to 0 at the length of its link list.
void Advance(int32_t& counter, size_t count) {
  ++counter;
  if (counter < 0 || static_cast<size_t>(counter) >= count) counter = 0;
}

std::string At(const std::vector<std::string>& links, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < links.size() ? links[static_cast<size_t>(index)] : std::string();
}

std::mt19937& PromoRandom() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

template <class View>
void ReleaseFrom(const render::TexturePtr& picture) {
  for (View* view : engine::World::Get().FindObjectsOfType<View>(true))
    ViewWidgets::ReleasePicture(view->Components, picture);
}

// Drops one of the owner's pictures, and takes it from the widgets of the views of the
// kinds that share it: a view still on screen loses the picture too.
template <class... Views>
void DestroyPicture(render::TexturePtr& picture) {
  if (picture && engine::World::Current()) (ReleaseFrom<Views>(picture), ...);
  picture.reset();
}

template <class View>
void DestroyViews() {
  for (View* view : engine::World::Get().FindObjectsOfType<View>()) engine::Destroy(&view->gameObject());
}

}  // namespace

TolvarAds::TolvarAds() : pictures_(std::make_unique<CreativePictures>()) {}

TolvarAds::~TolvarAds() = default;

void TolvarAds::Update() { pictures_->Poll(); }

void TolvarAds::OnDestroy() {
  if (auto* world = engine::World::Current()) {
    for (; sceneSubscriptions_ > 0; --sceneSubscriptions_) world->activeSceneChanged.Remove(this, &TolvarAds::OnSceneChanged);
  }
  // Static events outlive this component: no handler of it may stay behind.
  while (OnVideoAdReady.Count() > 0) {
    const size_t before = OnVideoAdReady.Count();
    OnVideoAdReady.Remove(this, &TolvarAds::ShowVideoAd);
    if (OnVideoAdReady.Count() == before) break;
  }
}

// ---- Start-up: the two exchanges with the product server and the catalogue ------------

void TolvarAds::Initialize() {
  if (isInitialized) return;
  LoadTemplates();
  StartCoroutine(FetchProjectsMeta());
  engine::World::Get().activeSceneChanged.Add(this, &TolvarAds::OnSceneChanged);
  ++sceneSubscriptions_;
}

engine::Routine TolvarAds::FetchProjectsMeta() {
  if (SharedUtils::ProjectID == -1) {
    SharedUtils::ShowError_VT("Project Id Not Created. Sync Project First");
    co_return;
  }
  ProjectsReplyResult read;
  {
    auto request = Shared::SignedRequest("TolvarAds", kProjectsPath)
                       .Field("ProjectId", std::to_string(SharedUtils::ProjectID))
                       .Signature(SharedUtils::Signature)
                       .Field("Platform", std::string(engine::ToName(SharedUtils::Platform)))
                       .Field("Brand", std::string(engine::ToName(SharedUtils::Brand)))
                       .Field("Category", std::string(engine::ToName(SharedUtils::Category)))
                       .Post();
    if (!request) co_return;
    co_await web::WaitForRequest(*request);
    if (request->result() != web::Result::Success) {
      SharedUtils::ShowError_VT(request->error());
      co_return;
    }
    if (SharedUtils::HasError_VT(request->text())) co_return;
    read = ReadProjectsReply(request->text());
  }
  if (read.kind != ProjectsReplyKind::Read) co_return;
  projects = read.reply.projects;
  StartCoroutine(ConfigureBaseAds(std::move(read.reply.projects), std::move(read.reply.promoTxt)));
}

engine::Routine TolvarAds::ConfigureBaseAds(std::vector<int32_t> ids, std::vector<PromoText> promoTxt) {
  Shared::SignedRequest form("TolvarAds", kLinksPath);
  if (!form.MaySend()) co_return;
  for (size_t i = 0; i < ids.size(); ++i) form.Field("ProjectId" + std::to_string(i + 1), std::to_string(ids[i]));
  form.Signature(SharedUtils::Signature)
      .Field("Platform", std::string(engine::ToName(SharedUtils::Platform)))
      .Field("Count", std::to_string(ids.size()));
  std::vector<CrossPromoURL> links;
  {
    auto request = form.Post();
    co_await web::WaitForRequest(*request);
    if (request->result() != web::Result::Success) {
      SharedUtils::ShowError_VT(request->error());
      co_return;
    }
    if (SharedUtils::HasError_VT(request->text())) {
      SharedUtils::ShowError_VT(request->text());
      co_return;
    }
    links = ReadLinksReply(request->text());
  }
  BuildCatalogue(ids, promoTxt, links);
  isInitialized = true;
  ShuffleAdCounters();
  CleanExtraAds();
  if (adData.empty()) {
    SharedUtils::ShowWarning_VT("No Ids Fetched. Please check the server");
    co_return;
  }
  if (OnAdsInitialized.HasListeners()) OnAdsInitialized.Invoke();
  RequestEnabledKinds();
}

void TolvarAds::BuildCatalogue(const std::vector<int32_t>& ids, const std::vector<PromoText>& promoTxt,
                               const std::vector<CrossPromoURL>& links) {
  for (size_t p = 0; p < ids.size(); ++p) {
    const int32_t i = static_cast<int32_t>(adData.size());
    adData.push_back(AdData{});
    adData.back().project = ids[p];
    bool first = true;
    for (const CrossPromoURL& link : links) {
      if (link.Project != ids[p]) continue;
      AdData& ad = adData.back();
      if (first) {
        first = false;
        ad.name = link.Name;
        ad.downloadLink = link.DownloadLink;
        ad.promoMessage = GetPromoMessages(ids[p], promoTxt);
        ad.interstitialFileLink = GetLinks(ids[p], AdTypes::INTERSTITIAL, links);
        ad.videoFileLink = GetLinks(ids[p], AdTypes::VIDEO, links);
        ad.interstitialVideoLink = GetLinks(ids[p], AdTypes::INTERSTITIALVIDEO, links);
      }
      const bool hasFile = !link.FileLink.empty();
      switch (static_cast<AdTypes>(link.AdType)) {
        case AdTypes::ICON:
          ad.iconFileLink = link.FileLink;
          if (hasFile) AddUnique(IconAds, i), AddUnique(BannerAds, i);
          break;
        case AdTypes::INTERSTITIAL:
          if (hasFile) AddUnique(InterstitialAds, i), AddUnique(NativeAds, i);
          break;
        case AdTypes::VIDEO:
          if (hasFile) AddUnique(VideoAds, i);
          break;
        case AdTypes::INTERSTITIALVIDEO:
          if (hasFile) AddUnique(InterstitialVideoAds, i), AddUnique(NativeVideoAds, i);
          break;
        default:
          break;
      }
    }
  }
}

std::vector<std::string> TolvarAds::GetLinks(int32_t project, AdTypes adType, const std::vector<CrossPromoURL>& url) {
  std::vector<std::string> out;
  for (const CrossPromoURL& u : url)
    if (u.AdType == static_cast<int32_t>(adType) && u.Project == project) out.push_back(u.FileLink);
  return out;
}

std::optional<std::vector<std::string>> TolvarAds::GetPromoMessages(int32_t project,
                                                                    const std::vector<PromoText>& promoText) {
  std::vector<std::string> out;
  for (const PromoText& t : promoText)
    if (t.Project == project) out.push_back(BoundPromoText(t.PromoMessage));
  if (out.empty()) return std::nullopt;
  return out;
}

void TolvarAds::ShuffleAdCounters() {
  for (std::vector<int32_t>* list :
       {&IconAds, &BannerAds, &InterstitialAds, &InterstitialVideoAds, &VideoAds, &NativeAds, &NativeVideoAds}) {
    ++seedValue;
    Shared::TolvarUtils::Shuffle(*list, seedValue);
  }
}

void TolvarAds::RequestEnabledKinds() {
  if (VTSettings::EnableIconAd()) RequestIconAd();
  if (VTSettings::EnableBannerAd()) RequestBanneAd();
  if (VTSettings::EnableInterstitialAd()) RequestInterstitialAd();
  if (VTSettings::EnableIntersitialVideoAd()) RequestInterstitialVideoAd();
  if (VTSettings::EnableVideoAd()) RequestVideoAd();
  if (VTSettings::EnableNativeAd()) RequestNativeAd();
  if (VTSettings::EnableNativeVideoAd()) RequestNativeVideoAd();
}

// ---- Requests: rotation, cached or downloaded creatives, stale project folders --------

std::optional<TolvarAds::KindState> TolvarAds::StateOf(AdTypes adType) {
  switch (adType) {
    case AdTypes::ICON: return KindState{&IconAds, &currentIcon, &isIconAdReady, &iconFilesCounter};
    case AdTypes::BANNER: return KindState{&BannerAds, &currentBanner, &isBannerAdReady, &bannerFilesCounter};
    case AdTypes::INTERSTITIAL:
      return KindState{&InterstitialAds, &currentInterstitial, &isInterstitialAdReady, &interstitialFilesCounter};
    case AdTypes::INTERSTITIALVIDEO:
      return KindState{&InterstitialVideoAds, &currentInterstitialVideo, &isInterstitialVideoAdReady,
                       &interstitialVideoFilesCounter};
    case AdTypes::VIDEO: return KindState{&VideoAds, &currentVideo, &isVideoAdReady, &videoFilesCounter};
    case AdTypes::NATIVE: return KindState{&NativeAds, &currentNative, &isNativeAdReady, &nativeFilesCounter};
    case AdTypes::NATIVEVIDEO:
      return KindState{&NativeVideoAds, &currentNativeVideo, &isNativeVideoAdReady, &nativeVideoFilesCounter};
    default: return std::nullopt;
  }
}

void TolvarAds::RequestIconAd() { Request(AdTypes::ICON); }
void TolvarAds::RequestBanneAd() { Request(AdTypes::BANNER); }
void TolvarAds::RequestInterstitialAd() { Request(AdTypes::INTERSTITIAL); }
void TolvarAds::RequestInterstitialVideoAd() { Request(AdTypes::INTERSTITIALVIDEO); }
void TolvarAds::RequestVideoAd() { Request(AdTypes::VIDEO); }
void TolvarAds::RequestNativeAd() { Request(AdTypes::NATIVE); }
void TolvarAds::RequestNativeVideoAd() { Request(AdTypes::NATIVEVIDEO); }

void TolvarAds::Request(AdTypes adType) {
  std::optional<KindState> kind = StateOf(adType);
  if (!kind) return;
  if (!isInitialized || kind->list->empty()) {
    Initialize();
    return;
  }
  *kind->ready = false;
  AdRequestHandler(adType);
}

void TolvarAds::SetNextAdCounter(AdTypes adType) {
  std::optional<KindState> kind = StateOf(adType);
  if (!kind) return;
  ++*kind->position;
  if (static_cast<size_t>(*kind->position) >= kind->list->size()) {
    ++seedValue;
    Shared::TolvarUtils::Shuffle(*kind->list, seedValue);
    *kind->position = 0;
  }
}

AdData* TolvarAds::Current(AdTypes adType) {
  std::optional<KindState> kind = StateOf(adType);
  if (!kind || *kind->position < 0 || static_cast<size_t>(*kind->position) >= kind->list->size()) return nullptr;
  const int32_t index = (*kind->list)[static_cast<size_t>(*kind->position)];
  if (index < 0 || static_cast<size_t>(index) >= adData.size()) return nullptr;
  return &adData[static_cast<size_t>(index)];
}

std::string TolvarAds::StillLink(const AdData& ad) { return At(ad.interstitialFileLink, ad.interstitialFileCounter); }

std::string TolvarAds::VideoLink(const AdData& ad, AdTypes adType) {
  return adType == AdTypes::VIDEO ? At(ad.videoFileLink, ad.videoFileCounter)
                                  : At(ad.interstitialVideoLink, ad.interstitialVideoCounter);
}

void TolvarAds::AdRequestHandler(AdTypes adType) {
  if (!StateOf(adType)) return;
  SetNextAdCounter(adType);
  AdData* P = Current(adType);
  if (!P) return;
  // Each file of the request, with the box a picture is drawn in (none for a video).
  struct File {
    std::string link;
    std::optional<render::PixelSize> box;
  };
  std::vector<File> links;
  switch (adType) {
    case AdTypes::ICON:
    case AdTypes::BANNER:
      links = {{P->iconFileLink, kIconBox}};
      break;
    case AdTypes::INTERSTITIAL:
    case AdTypes::NATIVE:
      Advance(P->interstitialFileCounter, P->interstitialFileLink.size());
      links = {{StillLink(*P), adType == AdTypes::NATIVE ? kNativeImageBox : kInterstitialImageBox},
               {P->iconFileLink, kIconBox}};
      break;
    case AdTypes::VIDEO:
      Advance(P->videoFileCounter, P->videoFileLink.size());
      links = {{At(P->videoFileLink, P->videoFileCounter), std::nullopt}};
      break;
    case AdTypes::INTERSTITIALVIDEO:
      Advance(P->interstitialVideoCounter, P->interstitialVideoLink.size());
      Advance(P->interstitialFileCounter, P->interstitialFileLink.size());
      links = {{At(P->interstitialVideoLink, P->interstitialVideoCounter), std::nullopt},
               {StillLink(*P), kInterstitialVideoImageBox},
               {P->iconFileLink, kIconBox}};
      break;
    case AdTypes::NATIVEVIDEO:
      Advance(P->interstitialVideoCounter, P->interstitialVideoLink.size());
      links = {{At(P->interstitialVideoLink, P->interstitialVideoCounter), std::nullopt}, {P->iconFileLink, kIconBox}};
      break;
    default:
      return;
  }
  const int32_t n = static_cast<int32_t>(links.size());
  const int32_t project = P->project;
  for (const File& file : links) {
    // A refused link is logged and counts nothing: the kind stays not ready.
    std::optional<std::string> path = LocalPath(project, file.link);
    if (!path) continue;
    const std::optional<double> age = FileExists(*path) ? FileAgeHours(*path) : std::nullopt;
    if (age && IsFileFresh(*age)) {
      if (file.box) pictures_->Prepare(*path, *file.box);
      AdRequestCompleted(adType, n);
    } else {
      StartCoroutine(AdDownloadHandler(CreativeDownloadUrl(LUDSettings::GetServerBaseURL(), file.link), file.link,
                                       adType, n, project, file.box));
    }
  }
}

engine::Routine TolvarAds::AdDownloadHandler(std::string downloadURL, std::string link, AdTypes adType,
                                             int32_t totalFiles, int32_t project,
                                             std::optional<render::PixelSize> box) {
  const std::string data = engine::Application::persistentDataPath();
  const std::string folder = engine::Files::Join(data, std::to_string(project));
  if (!engine::Files::Exists(folder)) engine::Files::MakeDirs(folder);
  // Checked again now that the folder exists: a link planted there must not lead out.
  std::string why;
  const std::optional<std::string> saveURL = CreativeLocalPath(data, project, link, &why);
  if (!saveURL) {
    engine::Log::Warning(SharedUtils::Redact("TolvarAds: creative link '" + link + "' refused: " + why));
    co_return;
  }
  bool ok = false;
  {
    auto request = web::WebRequest::Download(downloadURL, *saveURL, kMaxCreativeBytes);
    co_await web::WaitForRequest(*request);
    ok = request->result() == web::Result::Success;
    if (!ok) SharedUtils::ShowWarning_VT("Ads download Failed." + request->error());
  }
  if (!ok) co_return;
  // Decoded during the pause, so the show finds the picture done.
  if (box) pictures_->Prepare(*saveURL, *box);
  co_await engine::WaitForSecondsRealtime(1);
  AdRequestCompleted(adType, totalFiles);
  SharedUtils::ShowWarning_VT("Ads download Complete.");
}

bool TolvarAds::IsFileFresh(double hours) { return hours < kFreshHours; }

void TolvarAds::AdRequestCompleted(AdTypes adType, int32_t TotalFiles) {
  std::optional<KindState> kind = StateOf(adType);
  if (!kind) return;
  ++*kind->filesCounter;
  if (*kind->filesCounter == TotalFiles) {
    *kind->filesCounter = 0;
    *kind->ready = true;
    if (adType == AdTypes::VIDEO && OnVideoAdReady.HasListeners()) OnVideoAdReady.Invoke();
  }
}

bool TolvarAds::FileExists(const std::string& path) { return engine::Files::IsRegularFile(path); }

void TolvarAds::CleanExtraAds() {
  RemoveStaleProjectFolders(engine::Application::persistentDataPath(), projects);
}

std::optional<std::string> TolvarAds::LocalPath(int32_t project, const std::string& link) const {
  std::string why;
  std::optional<std::string> path = CreativeLocalPath(engine::Application::persistentDataPath(), project, link, &why);
  if (!path)
    engine::Log::Warning(SharedUtils::Redact("TolvarAds: creative link '" + link.substr(0, 300) + "' refused: " + why));
  return path;
}

// ---- Shows: pictures, views and their removal -----------------------------------------

void TolvarAds::LoadTemplates() {
  const std::string folder =
      std::string(kTemplateFolder) + std::string(engine::ToName(SharedUtils::GameOrientation));
  for (const TemplateName& t : kTemplates) {
    const std::string path = folder + t.name;
    engine::TemplateRef& slot = templates_[static_cast<size_t>(t.kind)];
    slot = {};
    if (IsViewTemplate(engine::Resources::LoadJson(path), t.view)) slot.path = path;
  }
}

const engine::TemplateRef& TolvarAds::TemplateOf(AdTypes adType) const {
  static const engine::TemplateRef kNone;
  const auto i = static_cast<size_t>(adType);
  return i < templates_.size() ? templates_[i] : kNone;
}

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

std::optional<render::TexturePtr> TolvarAds::Decode(const std::optional<std::string>& path, render::PixelSize box) {
  if (!path) return std::nullopt;
  render::TexturePtr picture = pictures_->Get(*path, box);
  if (!picture) return std::nullopt;
  return picture;
}

std::string TolvarAds::GetPromoText(int32_t adIndex) {
  if (adIndex < 0 || static_cast<size_t>(adIndex) >= adData.size()) return {};
  const auto& messages = adData[static_cast<size_t>(adIndex)].promoMessage;
  // A project without messages shows none.
  if (!messages || messages->empty()) return {};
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
  std::optional<render::TexturePtr> picture = Decode(LocalPath(P->project, P->iconFileLink), kIconBox);
  if (!picture) return;
  DestroyPicture<TolvarAdsIcon>(icon);
  icon = *picture;
  TolvarAdsIcon* view = KeptOrNewView(iconView_, AdTypes::ICON);
  if (!view) return;
  view->CreateAd(this, P->name, P->downloadLink);
  RequestIconAd();
}

void TolvarAds::ShowBannerAd() {
  if (!VTSettings::EnableBannerAd() || !isBannerAdReady) {
    SharedUtils::ShowWarning_VT("Banner Ad either not enabled or not ready!");
    return;
  }
  DestroyPicture<TolvarAdsBanner>(bannerIcon);
  AdData* P = Current(AdTypes::BANNER);
  if (!P) return;
  std::optional<render::TexturePtr> picture = Decode(LocalPath(P->project, P->iconFileLink), kIconBox);
  if (!picture) return;
  bannerIcon = *picture;
  TolvarAdsBanner* view = KeptOrNewView(bannerView_, AdTypes::BANNER);
  if (!view) return;
  view->CreateAd(bannerIcon, P->name, GetPromoText(BannerAds[static_cast<size_t>(currentBanner)]), P->downloadLink);
  RequestBanneAd();
}

bool TolvarAds::ShowInterstitialAd() {
  if (!Vantrel::Vantrel::CanShowAd()) {
    SharedUtils::ShowMessage_VT("Cannot show interstitial before 30 seconds !");
    return false;
  }
  if (!VTSettings::EnableInterstitialAd() || !isInterstitialAdReady) {
    SharedUtils::ShowWarning_VT("Interstitial Ad either not enabled or not ready!");
    return false;
  }
  DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialIcon);
  DestroyPicture<TolvarAdsInterstitial, TolvarAdsInterstitialVideo>(interstitialAdImage);
  AdData* P = Current(AdTypes::INTERSTITIAL);
  if (!P) return false;
  std::optional<render::TexturePtr> iconPicture = Decode(LocalPath(P->project, P->iconFileLink), kIconBox);
  if (!iconPicture) return false;
  std::optional<render::TexturePtr> still = Decode(LocalPath(P->project, StillLink(*P)), kInterstitialImageBox);
  if (!still) return false;
  interstitialIcon = *iconPicture;
  interstitialAdImage = *still;
  // A new view at every show.
  engine::Ref<TolvarAdsInterstitial> fresh;
  TolvarAdsInterstitial* view = KeptOrNewView(fresh, AdTypes::INTERSTITIAL);
  if (!view) return false;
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
  if (!videoPath || !FileExists(*videoPath)) return false;
  std::optional<render::TexturePtr> iconPicture = Decode(iconPath, kIconBox);
  if (!iconPicture) return false;
  std::optional<render::TexturePtr> still = Decode(stillPath, kInterstitialVideoImageBox);
  if (!still) return false;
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
  OnVideoAdReady.Remove(this, &TolvarAds::ShowVideoAd);
  if (!VTSettings::EnableVideoAd()) {
    SharedUtils::ShowWarning_VT(position ? "Video Ad not enabled !" : "Video Ad either not enabled or not ready!");
    return;
  }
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
    OnVideoAdReady.Remove(this, &TolvarAds::ShowVideoAd);
    return;
  }
  // Whichever call started the wait, the video shown when it ends is the unpositioned one.
  OnVideoAdReady.Add(this, &TolvarAds::ShowVideoAd);
  SharedUtils::ShowWarning_VT("Video Ad not ready yet!");
}

bool TolvarAds::ShowNativeAd() { return ShowNative(std::nullopt); }

bool TolvarAds::ShowNativeAdWithPosition(float PosX, float PosY) { return ShowNative(engine::Vec2(PosX, PosY)); }

bool TolvarAds::ShowNative(std::optional<engine::Vec2> position) {
  if (!VTSettings::EnableNativeAd() || !isNativeAdReady) {
    SharedUtils::ShowWarning_VT("Native Ad either not enabled or not ready!");
    return false;
  }
  DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeAdImage);
  DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeIcon);
  AdData* P = Current(AdTypes::NATIVE);
  if (!P) return false;
  std::optional<render::TexturePtr> iconPicture = Decode(LocalPath(P->project, P->iconFileLink), kIconBox);
  if (!iconPicture) return false;
  std::optional<render::TexturePtr> still = Decode(LocalPath(P->project, StillLink(*P)), kNativeImageBox);
  if (!still) return false;
  nativeIcon = *iconPicture;
  nativeAdImage = *still;
  TolvarAdsNative* view = KeptOrNewView(nativeView_, AdTypes::NATIVE);
  if (!view) return false;
  const std::string promo = GetPromoText(NativeAds[static_cast<size_t>(currentNative)]);
  if (position)
    view->CreateAdWithPosition(this, position->x, position->y, P->name, promo, P->downloadLink);
  else
    view->CreateAd(this, P->name, promo, P->downloadLink);
  RequestNativeAd();
  return true;
}

bool TolvarAds::ShowNativeVideoAd() {
  if (!VTSettings::EnableNativeVideoAd() || !isNativeVideoAdReady) {
    SharedUtils::ShowWarning_VT("Native Video Ad either not enabled or not ready!");
    return false;
  }
  DestroyPicture<TolvarAdsNative, TolvarAdsNativeVideo>(nativeIcon);
  AdData* P = Current(AdTypes::NATIVEVIDEO);
  if (!P) return false;
  const std::optional<std::string> iconPath = LocalPath(P->project, P->iconFileLink);
  const std::optional<std::string> videoPath = LocalPath(P->project, VideoLink(*P, AdTypes::NATIVEVIDEO));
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

void TolvarAds::OnSceneChanged(engine::SceneInfo, engine::SceneInfo next) {
  if (next.name != "MainMenu") OnVideoAdReady.Remove(this, &TolvarAds::ShowVideoAd);
}

}  // namespace TolvarInteractive::TolvarAds
