// The component's life and its start-up: the two exchanges with the product server that
// fill the catalogue, then the first request of every enabled kind. The catalogue and its
// rotation live in TolvarAdsCatalogue.cpp, the shows and views in TolvarAdsShows.cpp.
#include "crosspromo/TolvarAds.h"

#include "core/SharedUtils.h"
#include "core/SignedRequest.h"
#include "core/TolvarUtils.h"
#include "crosspromo/CreativePictures.h"
#include "crosspromo/CrossPromoReplies.h"
#include "crosspromo/TolvarAdKinds.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "web/WebRequest.h"

namespace TolvarInteractive::TolvarAds {

using Shared::SharedUtils;

namespace {

struct TolvarAdsEvents {
  OnAdsInitialize adsInitialized;
  onVideoAdReady videoAdReady;
  OnAdsInitializeFail adsInitializeFailed;
  OnAdDisplay adDisplayed;
};

// The events are kept in the world's state, not in a component, so the static accessors below work
// without an instance.
TolvarAdsEvents& Events() { return engine::World::Get().State<TolvarAdsEvents>(); }

constexpr const char* kProjectsPath = "/tolvarads/scripts/fetchcpproject.php";
constexpr const char* kLinksPath = "/tolvarads/scripts/fetchcpadurl.php";

}  // namespace

OnAdsInitialize& TolvarAds::OnAdsInitialized() { return Events().adsInitialized; }
onVideoAdReady& TolvarAds::OnVideoAdReady() { return Events().videoAdReady; }
OnAdsInitializeFail& TolvarAds::OnAdsInitializeFailed() { return Events().adsInitializeFailed; }
OnAdDisplay& TolvarAds::OnAdDisplayed() { return Events().adDisplayed; }

TolvarAds::TolvarAds() : pictures_(std::make_unique<CreativePictures>()) {}

// Destroying the picture cache joins its worker, so this can wait for one decode to finish.
TolvarAds::~TolvarAds() = default;

// Without this poll finished decodes would never reach their textures, and views would go on
// showing the clear pixel.
void TolvarAds::Update() { pictures_->Poll(); }

void TolvarAds::OnDestroy() {
  if (auto* world = engine::World::Current()) {
    // Initialize can subscribe more than once before isInitialized is set, so the counter pairs
    // one Remove with each Add.
    for (; sceneSubscriptions_ > 0; --sceneSubscriptions_) world->activeSceneChanged.Remove(this, &TolvarAds::OnSceneChanged);
  }
  // The world's events outlive this component: no handler of it may stay behind.
  while (OnVideoAdReady().Count() > 0) {
    const size_t before = OnVideoAdReady().Count();
    OnVideoAdReady().Remove(this, &TolvarAds::ShowVideoAd);
    // An unchanged count means that no handler of this component is left. With three handlers, two
    // of them ours, the count goes 3, 2, 1 and then stays at 1, which ends the loop and leaves the
    // other listener in place.
    if (OnVideoAdReady().Count() == before) break;
  }
}

// ---- Start-up: the two exchanges with the product server -----------------------------

void TolvarAds::Initialize() {
  // The flag is set only once the links reply has been read, so after a failed exchange Initialize
  // can be called again.
  if (isInitialized) return;
  LoadTemplates();
  StartCoroutine(FetchProjectsMeta());
  engine::World::Get().activeSceneChanged.Add(this, &TolvarAds::OnSceneChanged);
  ++sceneSubscriptions_;
}

engine::Routine TolvarAds::FetchProjectsMeta() {
  if (SharedUtils::ProjectID() == -1) {
    SharedUtils::ShowError_VT("Project Id Not Created. Sync Project First");
    co_return;
  }
  // Declared outside the block so that the lists outlive the request, which is released before the
  // second exchange starts.
  ProjectsReplyResult read;
  {
    auto request = Shared::SignedRequest("TolvarAds", kProjectsPath)
                       .Field("ProjectId", std::to_string(SharedUtils::ProjectID()))
                       .Signature(SharedUtils::Signature())
                       .Field("Platform", std::string(engine::ToName(SharedUtils::Platform())))
                       .Field("Brand", std::string(engine::ToName(SharedUtils::Brand())))
                       .Field("Category", std::string(engine::ToName(SharedUtils::Category())))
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
  // Both other kinds of reply end the start-up here, with isInitialized still false.
  if (read.kind != ProjectsReplyKind::Read) co_return;
  // Copied before the next statement moves the same list away.
  projects = read.reply.projects;
  StartCoroutine(ConfigureBaseAds(std::move(read.reply.projects), std::move(read.reply.promoTxt)));
}

// The lists are taken by value because the routine is suspended during the request; references to
// the caller's locals could dangle by the time it resumes.
engine::Routine TolvarAds::ConfigureBaseAds(std::vector<int32_t> ids, std::vector<PromoText> promoTxt) {
  Shared::SignedRequest form("TolvarAds", kLinksPath);
  if (!form.MaySend()) co_return;
  // Field names count from 1: ids 12 and 34 are sent as ProjectId1=12 and ProjectId2=34, with a
  // Count of 2.
  for (size_t i = 0; i < ids.size(); ++i) form.Field("ProjectId" + std::to_string(i + 1), std::to_string(ids[i]));
  form.Signature(SharedUtils::Signature())
      .Field("Platform", std::string(engine::ToName(SharedUtils::Platform())))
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
  // Set before the listeners run, so one that calls Initialize again returns at once. It also
  // stays set when the catalogue turns out empty.
  isInitialized = true;
  ShuffleAdCounters();
  CleanExtraAds();
  if (adData.empty()) {
    SharedUtils::ShowWarning_VT("No Ids Fetched. Please check the server");
    co_return;
  }
  // Listeners hear of the catalogue before the first requests go out; with an empty catalogue
  // neither happens.
  if (OnAdsInitialized().HasListeners()) OnAdsInitialized().Invoke();
  RequestEnabledKinds();
}

void TolvarAds::ShuffleAdCounters() {
  for (const AdKind& k : AdKinds()) {
    // Each kind gets its own seed: starting from 5, the icon list is shuffled with 6, the banner
    // list with 7 and the native video list with 12.
    ++seedValue;
    Shared::TolvarUtils::Shuffle(this->*k.list, seedValue);
  }
}

void TolvarAds::RequestEnabledKinds() {
  for (const AdKind& k : AdKinds())
    if (k.enabled()) Request(k.kind);
}

void TolvarAds::OnSceneChanged(engine::SceneInfo, engine::SceneInfo next) {
  // Entering any scene but MainMenu takes ShowVideoAd off the ready event, so a video that becomes
  // ready later does not open through it in that scene.
  if (next.name != "MainMenu") OnVideoAdReady().Remove(this, &TolvarAds::ShowVideoAd);
}

}  // namespace TolvarInteractive::TolvarAds
