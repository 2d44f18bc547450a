/*
 * Keeps one settings object per engine world, read from its resource on first use, and applies to
 * it what the product server sends. FetchMediationData posts a signed request and waits;
 * TakeMediationReply sorts the answer and passes a readable one to SetMediationDataFromServer.
 * That stores the raw records first, then derives the working keys and banner values from them, so
 * the order matters. The static operations share the object behind Instance(), while the editor
 * checks at the end read the object they are called on.
 */
#include "mediation/VTSettings.h"

#include "core/FoundationEvents.h"
#include "core/SettingsResource.h"
#include "core/SharedUtils.h"
#include "core/SignedRequest.h"
#include "engine/Application.h"
#include "engine/World.h"
#include "mediation/GameAnalyticsSettings.h"
#include "mediation/MediationIdsReply.h"
#include "web/WebRequest.h"

namespace TolvarInteractive::Vantrel {

using Shared::SharedUtils;

namespace {
// The type by which the world's state finds the asset; the pointer is null until Instance() fills
// it.
struct LoadedVtSettings {
  std::unique_ptr<VTSettings> asset;
};

constexpr const char* kIdsPath = "/vt/fetchServerAdIds.php";
// Both ends are allowed: lengths 35 and 55 pass, 34 and 56 do not.
constexpr size_t kMinSignature = 35, kMaxSignature = 55;

// Cuts blanks at both ends and keeps inner ones. For " ab " the first kept index is 1 and the last
// 2, so the length is 2 - 1 + 1 = 2.
std::string Trim(const std::string& s) {
  constexpr const char* kBlank = " \t\n\r\f\v";
  size_t first = s.find_first_not_of(kBlank);
  // Blank or empty text must leave here: substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

// The field of an identifiers record that a reply's "Network" names; nothing for others.
std::string* IdField(AdIds& ids, std::string_view network) {
  // Names match exactly, case included. The pointer leads into the caller's record and is good
  // only as long as that record lives.
  if (network == "ISKey") return &ids.ISKey;
  if (network == "AdmobAppId") return &ids.AdmobAppId;
  if (network == "FBAppId") return &ids.FBAppId;
  if (network == "GAGameKey") return &ids.GAGameKey;
  if (network == "GASecretKey") return &ids.GASecretKey;
  if (network == "FPGameId") return &ids.FPGameId;
  if (network == "FPAPIKey") return &ids.FPAPIKey;
  return nullptr;
}

// A record that is present but blank, so that an optional holding it can be dereferenced.
AdIds EmptyIds() { return AdIds("", "", "", "", "", "", ""); }

}  // namespace

std::unique_ptr<VTSettings>& VTSettings::instance() { return engine::World::Get().State<LoadedVtSettings>().asset; }

// Loads into a local object and stores it last. Nothing called before that may come back to
// Instance(): the slot is still null, so another load would start.
VTSettings& VTSettings::Instance() {
  std::unique_ptr<VTSettings>& held = instance();
  if (!held) {
    auto asset = std::make_unique<VTSettings>();
    if (auto json = Shared::ReadSettingsResource(ResourcePath, VTSettingsAssetName)) {
      engine::ReadContext ctx;
      engine::ReadRecord(*json, *asset, ctx);
      // Registered before the read errors are reported, so the signature is already a known log
      // secret when that text is written.
      if (asset->UserSignature) SharedUtils::AddLogSecret(*asset->UserSignature);
      Shared::ReportSettingsErrors(VTSettingsAssetName, ctx.errors);
    }
    held = std::move(asset);
  }
  return *held;
}

// An unset record gives empty text, as UDP does, so a caller cannot tell the two apart.
std::string VTSettings::GetAdmobAppID() {
  VTSettings& s = Instance();
  switch (s.Platform) {
    case Platforms::Google:
    case Platforms::Amazon: return s.AdmobIDs_Google ? s.AdmobIDs_Google->AppID : std::string();
    case Platforms::Apple: return s.AdmobIDs_Apple ? s.AdmobIDs_Apple->AppID : std::string();
    case Platforms::UDP: return {};
  }
  return {};
}

// BannerSize may hold a number from the server that names no size: 7 matches no case and comes
// back as SMART, while the field keeps 7.
BannerSizes VTSettings::GetBannerSize() {
  switch (Instance().BannerSize) {
    case BannerSizes::LARGE: return BannerSizes::LARGE;
    case BannerSizes::RECTANGLE: return BannerSizes::RECTANGLE;
    case BannerSizes::BANNER: return BannerSizes::BANNER;
    case BannerSizes::SMART: return BannerSizes::SMART;
  }
  return BannerSizes::SMART;
}

void VTSettings::SetAdTimer(float timer, Platforms platform) {
  VTSettings& s = Instance();
  s.EnableTimer = true;
  // With Platform at Apple and TimerValue at 20, a call with 30 for Google leaves the length at
  // 20, though the timer is now on.
  if (platform == s.Platform) s.TimerValue = timer;
}

// Platforms not named in the list keep their keys, and a later entry for the same platform wins.
// Keys are stored untrimmed, and the next SetMediationIDs() replaces them.
void VTSettings::OverrideMediationKeys(const std::vector<Shared::MediationData>& data) {
  VTSettings& s = Instance();
  for (const auto& d : data) {
    if (d.Platform == "Google") s.MEDKEY_Google = d.MediationKey;
    else if (d.Platform == "Amazon") s.MEDKEY_Amazon = d.MediationKey;
    else if (d.Platform == "Apple") s.MEDKEY_Apple = d.MediationKey;
  }
}

void VTSettings::SetMediationDataFromServer(const std::vector<BannerData>& bannerData,
                                            const std::vector<AdIdData>& adIdData) {
  VTSettings& s = Instance();
  // Nothing of an earlier reply survives this one.
  s.banner_Google = BannerData();
  s.banner_Apple = BannerData();
  s.banner_Amazon = BannerData();
  // A repeated platform overwrites its earlier entry. Only an entry for the current platform
  // changes the timer length, so with no such entry the old length stays.
  for (const BannerData& b : bannerData) {
    if (b.Platform == "Google") {
      s.banner_Google = b;
      SetAdTimer(b.AdTimer, Platforms::Google);
    } else if (b.Platform == "Apple") {
      s.banner_Apple = b;
      SetAdTimer(b.AdTimer, Platforms::Apple);
    } else if (b.Platform == "Amazon") {
      s.banner_Amazon = b;
      SetAdTimer(b.AdTimer, Platforms::Amazon);
    }
  }
  // The three optionals must hold a record before the loop below, which dereferences them
  // unchecked.
  s.Google_IDs = EmptyIds();
  s.Amazon_IDs = EmptyIds();
  s.Apple_IDs = EmptyIds();
  for (const AdIdData& d : adIdData) {
    // UDP entries go into the Amazon record; an entry for an unknown platform leaves this null and
    // is skipped.
    AdIds* ids = nullptr;
    if (d.Platform == "Google") ids = &*s.Google_IDs;
    else if (d.Platform == "Apple") ids = &*s.Apple_IDs;
    else if (d.Platform == "Amazon" || d.Platform == "UDP") ids = &*s.Amazon_IDs;
    if (!ids) continue;
    if (std::string* field = IdField(*ids, d.Network)) *field = d.AdKey;
  }
  // Both read the records filled above, so they must come last.
  SetMediationIDs();
  SetBannerValues();
}

// Derives the working identifiers from the raw records. An unset record counts as blank, so the
// per-platform keys are replaced even when the result is empty.
void VTSettings::SetMediationIDs() {
  VTSettings& s = Instance();
  const AdIds google = s.Google_IDs.value_or(EmptyIds());
  const AdIds amazon = s.Amazon_IDs.value_or(EmptyIds());
  const AdIds apple = s.Apple_IDs.value_or(EmptyIds());
  s.MEDKEY_Google = Trim(google.ISKey);
  s.MEDKEY_Amazon = Trim(amazon.ISKey);
  s.MEDKEY_Apple = Trim(apple.ISKey);
  s.AdmobIDs_Google = AdMobIDs(Trim(google.AdmobAppId));
  s.AdmobIDs_Amazon = AdMobIDs(Trim(amazon.AdmobAppId));
  s.AdmobIDs_Apple = AdMobIDs(Trim(apple.AdmobAppId));
  // Google, then Amazon, then Apple: the last one that has a value wins.
  for (const AdIds* ids : {&google, &amazon, &apple}) {
    // Google "11", Amazon empty and Apple "33" give "33"; if all three are empty, the present
    // value stays.
    if (!ids->FBAppId.empty()) s.Facebook_AppID = Trim(ids->FBAppId);
  }
  for (const AdIds* ids : {&google, &amazon, &apple}) {
    // The game id decides for both values, so id and API key come from the same record. An API key
    // without a game id is passed over.
    if (!ids->FPGameId.empty()) {
      s.FramePlay_GameID = Trim(ids->FPGameId);
      s.FramePlay_APIKey = Trim(ids->FPAPIKey);
    }
  }
  s.GameAnalyticsIDs_Google = GameAnalyticsIDs(Trim(google.GAGameKey), Trim(google.GASecretKey));
  s.GameAnalyticsIDs_Amazon = GameAnalyticsIDs(Trim(amazon.GAGameKey), Trim(amazon.GASecretKey));
  s.GameAnalyticsIDs_Apple = GameAnalyticsIDs(Trim(apple.GAGameKey), Trim(apple.GASecretKey));
  // The analytics kit has two platform slots; the Amazon pair has none.
  GameAnalyticsSettings& analytics = GameAnalyticsSettings::Load();
  // Slot 0 is Google and slot 1 Apple; VT_GameAnalytics::InitializeAnalytics picks its slot by the
  // same numbers, so change both together.
  analytics.UpdateGameKey(0, s.GameAnalyticsIDs_Google->GameKey);
  analytics.UpdateGameKey(1, s.GameAnalyticsIDs_Apple->GameKey);
  analytics.UpdateSecretKey(0, s.GameAnalyticsIDs_Google->SecretKey);
  analytics.UpdateSecretKey(1, s.GameAnalyticsIDs_Apple->SecretKey);
}

// Copies the current platform's record into the values in use. Without an entry in the reply that
// record is a default one, so size 0 is stored, which GetBannerSize() reads as SMART.
void VTSettings::SetBannerValues() {
  VTSettings& s = Instance();
  const BannerData* b = nullptr;
  switch (s.Platform) {
    case Platforms::Google: b = &s.banner_Google; break;
    case Platforms::Apple: b = &s.banner_Apple; break;
    case Platforms::Amazon: b = &s.banner_Amazon; break;
    // UDP has no banner record, so size, position and pacing stay as they are.
    case Platforms::UDP: return;
  }
  if (!b) return;
  // Any number is kept as it came; GetBannerSize reads an unknown one as the smart size.
  s.BannerSize = static_cast<BannerSizes>(b->BannerSize);
  s.BannerPosition = b->BannerPosition;
  // Without pacing in the record the present rules stay, which may come from an earlier reply and
  // not from the resource.
  if (b->Pacing) s.Pacing = *b->Pacing;
}

void VTSettings::SetBuildTimeParameters(const std::string& signature, Brands brand, Platforms platform,
                                        const std::string& buildStage) {
  VTSettings& s = Instance();
  s.UserSignature = signature;
  SharedUtils::AddLogSecret(signature);
  s.Brand = brand;
  s.Platform = platform;
  // Any other stage name leaves both switches as they were.
  if (buildStage == "testing") {
    s.Logs = true;
    s.Validation = true;
  } else if (buildStage == "production") {
    s.Logs = false;
    s.Validation = false;
  }
}

namespace {

// Acts on the finished request; false when the reply could not be read (the controller is
// then not started from the exchange).
bool TakeMediationReply(const web::WebRequest& request, const MediationExchangeHooks& hooks) {
  // A failed transfer still returns true, so the controller starts with the keys it already has.
  if (request.result() != web::Result::Success) {
    SharedUtils::ShowError_VT(request.error());
    return true;
  }
  const std::string& reply = request.text();
  switch (ClassifyMediationReply(reply)) {
    // The server's own text is shown here, so keys in it are hidden first.
    case MediationReplyKind::Error: SharedUtils::ShowError_VT(HideMediationKeys(reply)); return true;
    case MediationReplyKind::NoData:
      SharedUtils::ShowError_VT("Mediation data is not available on the server for this project!");
      return true;
    case MediationReplyKind::Data: break;
  }
  std::string why;
  std::optional<MediationIdsReply> read = ReadMediationIdsReply(reply, &why);
  if (!read) {
    SharedUtils::ShowError_VT("Mediation data from server could not be read (" + why + ")");
    return false;
  }
  // Applied before the hook runs, because onFetched reads the new timer length.
  VTSettings::SetMediationDataFromServer(read->banners, read->ids);
  if (hooks.onFetched) hooks.onFetched();
  SharedUtils::ShowMessage_VT("Mediation data fetched from server !");
  return true;
}

}  // namespace

// The hooks are taken by value, so the coroutine owns them while it is suspended.
engine::Routine VTSettings::FetchMediationData(MediationExchangeHooks hooks) {
  SharedUtils::ShowMessage_VT("Fetching mediation data from server !");
  // Stays true when no request could be made; only an unreadable reply clears it.
  bool initialize = true;
  // Refused (an address that may not carry the signature) is as a failed transfer: the
  // controller goes on with the keys it has.
  if (auto request = Shared::SignedRequest("VTSettings", kIdsPath)
                         .Signature(GetSignature())
                         .Field("ProjectId", std::to_string(SharedUtils::ProjectID()))
                         .Field("Platform", std::string(engine::ToName(GetPlatform())))
                         .Post()) {
    co_await web::WaitForRequest(*request);
    initialize = TakeMediationReply(*request, hooks);
    // Released only after TakeMediationReply has finished reading from it.
    request->Release();
  }
  // Calling an empty std::function throws, hence the test.
  if (initialize && hooks.initializeMediation) hooks.initializeMediation();
}

// An unset signature gets the first message; an empty one has length 0 and gets the second.
bool VTSettings::ValidateSignature(const std::string&, std::string& errorMessage) const {
  if (!UserSignature) {
    errorMessage = "Please provide your user signature !";
    return false;
  }
  if (UserSignature->size() < kMinSignature || UserSignature->size() > kMaxSignature) {
    errorMessage = "Please provide a valid user signature !";
    return false;
  }
  return true;
}

// Passes when the application identifier contains the brand's name in lower case, as
// "com.liskar.game" does for Liskar. The identifier itself is compared as it stands.
bool VTSettings::BrandMatchesIdentifier(std::string& message) const {
  message.clear();
  const std::string id = engine::Application::identifier();
  if (id.empty()) return false;
  auto name = engine::FromValue<Brands>(static_cast<long long>(Brand));
  if (!name) return false;  // a value outside the four fails without a message
  if (id.find(SharedUtils::LowerAscii(engine::ToName(*name))) != std::string::npos) return true;
  // These two brands are also accepted under a second word.
  if (Brand == Brands::Strevon && id.find("pemvaro") != std::string::npos) return true;
  if (Brand == Brands::Liskar && id.find("drossilk") != std::string::npos) return true;
  message = "Please choose corret Brand for this project !";
  return false;
}

bool VTSettings::ValidateBrand(Brands, std::string& errorMessage) const {
  return BrandMatchesIdentifier(errorMessage);
}

// A brand message reaches the error field only when the signature passed; it may be empty, as for
// an empty identifier.
bool VTSettings::CanGetIDs() {
  const bool signatureOk = UserSignature && !UserSignature->empty() && UserSignature->size() >= kMinSignature &&
                           UserSignature->size() <= kMaxSignature;
  std::string message;
  const bool brandOk = BrandMatchesIdentifier(message);
  if (signatureOk && !brandOk) error = message;
  return signatureOk && brandOk;
}

// One platform's key is enough.
bool VTSettings::CanSyncMediationKey() const {
  return !MEDKEY_Google.empty() || !MEDKEY_Amazon.empty() || !MEDKEY_Apple.empty();
}

}  // namespace TolvarInteractive::Vantrel
