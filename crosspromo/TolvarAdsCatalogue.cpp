// The catalogue of the maker's projects built from the links reply, and its use: one
// rotation list per kind, the request that brings a kind's next creatives into the cache
// (fresh files are kept, others downloaded), and the removal of stale project folders.
#include <algorithm>
#include <memory>

#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "core/TolvarUtils.h"
#include "crosspromo/CreativeCache.h"
#include "crosspromo/CreativeLink.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/PromoTextBound.h"
#include "crosspromo/TolvarAdKinds.h"
#include "crosspromo/TolvarAds.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "web/WebRequest.h"

namespace TolvarInteractive::TolvarAds {

using Ludora::Settings::LUDSettings;
using Shared::SharedUtils;

namespace {

// A project with three still links reaches this three times with the same index; the search keeps
// one entry, so the number of links does not change how often the project takes its turn.
void AddUnique(std::vector<int32_t>& list, int32_t i) {
  if (std::find(list.begin(), list.end(), i) == list.end()) list.push_back(i);
}

// Adds one, wrapping to 0 at the length of its link list.
void Advance(int32_t& counter, size_t count) {
  // With 3 links the counter goes 0, 1, 2, 0. With no links the comparison holds for every value,
  // so the counter rests at 0 and At answers with an empty link.
  ++counter;
  if (counter < 0 || static_cast<size_t>(counter) >= count) counter = 0;
}

// The bounds check turns an index outside the list, such as 0 on an empty list, into an empty
// string instead of a read past the end.
std::string At(const std::vector<std::string>& links, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < links.size() ? links[static_cast<size_t>(index)] : std::string();
}

}  // namespace

// The rotation lists store positions in adData, not project ids. Entries are appended, so indices
// handed out earlier stay right; removing or reordering entries would make the lists point at
// other projects.
void TolvarAds::BuildCatalogue(const std::vector<int32_t>& ids, const std::vector<PromoText>& promoTxt,
                               const std::vector<CrossPromoURL>& links) {
  for (size_t p = 0; p < ids.size(); ++p) {
    const int32_t i = static_cast<int32_t>(adData.size());
    adData.push_back(AdData{});
    adData.back().project = ids[p];
    // Name, store link and messages come from the project's first row. GetLinks scans the whole
    // reply itself, so one call per type is enough. A project without rows keeps its otherwise
    // blank entry and enters no rotation list.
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
      // AdType is a plain integer from the reply; a value without a case here falls to default and
      // adds nothing to the lists.
      switch (static_cast<AdTypes>(link.AdType)) {
        case AdTypes::ICON:
          ad.iconFileLink = link.FileLink;
          // One file serves two kinds: an icon row feeds icons and banners, a still feeds
          // interstitials and natives, and an interstitial video feeds its own kind and native
          // videos.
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

// Keeps the order of the reply, because the per-project file counters are positions in the
// returned list.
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
  // A project without messages yields nothing rather than an empty list, so callers must test the
  // optional before choosing a message.
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<TolvarAds::KindState> TolvarAds::StateOf(AdTypes adType) {
  const AdKind* k = FindAdKind(adType);
  if (!k) return std::nullopt;
  // The pointers lead to this component's own members, picked through the kind's table entry, so
  // writing through a KindState changes the component itself.
  return KindState{&(this->*k->list), &(this->*k->position), &(this->*k->ready), &(this->*k->filesCounter)};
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
  // Before start-up has finished, or while the kind has nothing to rotate, the call only passes to
  // Initialize; it neither moves the rotation nor touches the ready flag.
  if (!isInitialized || kind->list->empty()) {
    Initialize();
    return;
  }
  *kind->ready = false;
  // The ready flag has to be cleared before this call: when all files are fresh, they are counted
  // inside it and the flag is already true again on return.
  AdRequestHandler(adType);
}

// The position starts at -1, so the first request selects entry 0. With 3 entries it runs 0, 1, 2;
// the next step gives 3, which reshuffles the list with a new seed and starts again at 0.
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

// Checks both the position in the rotation list and the index stored there. The pointer leads into
// adData, so it must not be kept across BuildCatalogue, whose appends can move the entries.
AdData* TolvarAds::Current(AdTypes adType) {
  std::optional<KindState> kind = StateOf(adType);
  if (!kind || *kind->position < 0 || static_cast<size_t>(*kind->position) >= kind->list->size()) return nullptr;
  const int32_t index = (*kind->list)[static_cast<size_t>(*kind->position)];
  if (index < 0 || static_cast<size_t>(index) >= adData.size()) return nullptr;
  return &adData[static_cast<size_t>(index)];
}

std::string TolvarAds::StillLink(const AdData& ad) { return At(ad.interstitialFileLink, ad.interstitialFileCounter); }

// Reads the counter without advancing it; the step to another file belongs to AdRequestHandler.
std::string TolvarAds::VideoLink(const AdData& ad, AdTypes adType) {
  return adType == AdTypes::VIDEO ? At(ad.videoFileLink, ad.videoFileCounter)
                                  : At(ad.interstitialVideoLink, ad.interstitialVideoCounter);
}

// Moves the kind to its next project, collects the files that project needs, then either counts
// each one from the cache or starts its download. A kind becomes ready through AdRequestCompleted,
// not here.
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
      // Advanced before StillLink reads it, so a project with several stills offers another one at
      // its next turn.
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
  // The total covers every file of the request: 1 for an icon, 2 for a native, 3 for an
  // interstitial video. Each completion is compared with it, so a file that is skipped or fails
  // keeps the total from being reached.
  const int32_t n = static_cast<int32_t>(links.size());
  const int32_t project = P->project;
  for (const File& file : links) {
    // A refused link is logged and counts nothing: the kind stays not ready.
    std::optional<std::string> path = LocalPath(project, file.link);
    if (!path) continue;
    // A missing file, or one whose age cannot be read, has no age and takes the download branch
    // just like a stale one.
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

// The strings are taken by value because the routine resumes after AdRequestHandler has returned
// and its local list of files is gone.
engine::Routine TolvarAds::AdDownloadHandler(std::string downloadURL, std::string link, AdTypes adType,
                                             int32_t totalFiles, int32_t project,
                                             std::optional<render::PixelSize> box) {
  const std::string data = engine::Application::persistentDataPath();
  std::string why;
  const std::optional<std::string> saveURL = CreativeLocalPath(data, project, link, &why);
  if (!saveURL) {
    engine::Log::Warning(SharedUtils::Redact("TolvarAds: creative link '" + link + "' refused: " + why));
    co_return;
  }
  // The project's folder is made and the link checked again where the file is written,
  // off the frame: once the folder exists, a link planted there must not lead out.
  web::DownloadOptions options;
  options.maxBytes = kMaxCreativeBytes;
  options.makeFolder = engine::Files::Join(data, std::to_string(project));
  // Shared between the check and this routine, so the string lives as long as either needs it.
  auto refusal = std::make_shared<std::string>();
  options.checkTarget = [data, project, link, refusal](const std::string&) {
    std::string reason;
    // An empty string means the target is accepted, so a refusal that comes without a reason is
    // given the word "refused" to keep it from passing.
    if (!CreativeLocalPath(data, project, link, &reason)) *refusal = reason.empty() ? "refused" : reason;
    return *refusal;
  };
  bool ok = false;
  {
    auto request = web::WebRequest::Download(downloadURL, *saveURL, std::move(options));
    co_await web::WaitForRequest(*request);
    ok = request->result() == web::Result::Success;
    // The request has ended: the file thread no longer writes the refusal.
    if (!refusal->empty()) {
      engine::Log::Warning(SharedUtils::Redact("TolvarAds: creative link '" + link + "' refused: " + *refusal));
      co_return;
    }
    if (!ok) SharedUtils::ShowWarning_VT("Ads download Failed." + request->error());
  }
  // A failed download leaves without being counted, so it never helps the kind towards ready.
  if (!ok) co_return;
  // Decoded during the pause, so the show finds the picture done.
  if (box) pictures_->Prepare(*saveURL, *box);
  co_await engine::WaitForSecondsRealtime(1);
  AdRequestCompleted(adType, totalFiles);
  SharedUtils::ShowWarning_VT("Ads download Complete.");
}

// The limit itself is stale: 167.9 hours is kept, 168.0 is downloaded again.
bool TolvarAds::IsFileFresh(double hours) { return hours < kFreshHours; }

// Runs once per usable file. For a total of 3, the first two calls only count; the third sets the
// counter back to 0 and marks the kind ready.
void TolvarAds::AdRequestCompleted(AdTypes adType, int32_t TotalFiles) {
  std::optional<KindState> kind = StateOf(adType);
  if (!kind) return;
  ++*kind->filesCounter;
  if (*kind->filesCounter == TotalFiles) {
    *kind->filesCounter = 0;
    *kind->ready = true;
    // Only the small video announces that it is ready; the other kinds are known by their flags.
    if (adType == AdTypes::VIDEO && OnVideoAdReady().HasListeners()) OnVideoAdReady().Invoke();
  }
}

bool TolvarAds::FileExists(const std::string& path) { return engine::Files::IsRegularFile(path); }

void TolvarAds::CleanExtraAds() {
  RemoveStaleProjectFolders(engine::Application::persistentDataPath(), projects);
}

std::optional<std::string> TolvarAds::LocalPath(int32_t project, const std::string& link) const {
  std::string why;
  // The cut to 300 characters applies to the log line alone; the path is made from the whole link.
  std::optional<std::string> path = CreativeLocalPath(engine::Application::persistentDataPath(), project, link, &why);
  if (!path)
    engine::Log::Warning(SharedUtils::Redact("TolvarAds: creative link '" + link.substr(0, 300) + "' refused: " + why));
  return path;
}

}  // namespace TolvarInteractive::TolvarAds
