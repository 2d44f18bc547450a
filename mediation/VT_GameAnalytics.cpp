/*
 * Turns scene, level and advertisement calls into analytics kit events, most of them followed by a
 * log line. InitializeAnalytics sets up the host object, starts the kit on the platform slot that
 * VTSettings implies, and configures the upload only if the kit started and the request may be
 * sent. Cross-promotion calls share AdEvent, which takes the category from CategoryOf and the name
 * from SdkNameOf. PlacementAdShown gets its category as text and goes to the kit directly, without
 * a log line.
 */
#include "mediation/VT_GameAnalytics.h"

#include <cctype>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsHost.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "core/SignedRequest.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "mediation/VTSettings.h"

namespace TolvarInteractive::Vantrel {

namespace {

// Where the uploader posts its batches on the product server.
constexpr const char* kUploadPath = "/analytics/batch";

using analytics::Analytics;
using analytics::ProgressionStatus;
using Shared::AdTypes;
using Shared::SharedUtils;

// The callers' text begins with its own colon, so ": Level Win -> Level : 3" becomes "Analytics:
// Level Win -> Level : 3".
std::string Line(const std::string& rest) { return std::string(VT_GameAnalytics::ServiceName) + rest; }

// A type without a category, such as REWARDED, records no event but still gets its log line.
void AdEvent(analytics::AdAction action, AdTypes adType, const std::string& ApplicationName, const char* what) {
  if (auto category = VT_GameAnalytics::CategoryOf(adType))
    Analytics::AddAdEvent(action, *category, VT_GameAnalytics::SdkNameOf(adType), ApplicationName);
  SharedUtils::ShowMessage_VT(Line(": TolvarAds [" + engine::NameOrValue(adType) + "] : " + what +
                                   " -> Application Name : " + ApplicationName +
                                   " Platform: " + engine::NameOrValue(SharedUtils::Platform())));
}

}  // namespace

// Several types fall into one category; SdkNameOf keeps them apart. ICON and BANNER are both
// Banner, but are recorded as "tolvaradicon" and "tolvaradbanner".
std::optional<analytics::AdType> VT_GameAnalytics::CategoryOf(AdTypes adType) {
  switch (adType) {
    case AdTypes::ICON:
    case AdTypes::BANNER: return analytics::AdType::Banner;
    case AdTypes::INTERSTITIAL:
    case AdTypes::INTERSTITIALVIDEO: return analytics::AdType::Interstitial;
    case AdTypes::NATIVE:
    case AdTypes::NATIVEVIDEO: return analytics::AdType::OfferWall;
    case AdTypes::VIDEO: return analytics::AdType::Video;
    // Leaves the switch to return nothing, as a value outside the enumeration does. Naming the
    // case keeps the switch complete.
    case AdTypes::REWARDED: break;
  }
  return std::nullopt;
}

std::string VT_GameAnalytics::SdkNameOf(AdTypes adType) {
  std::string name = "tolvarad";
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, and char may be signed.
  for (char c : engine::NameOrValue(adType)) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return name;
}

// The order counts: the host object comes first, then the kit starts, and the upload is configured
// last because it depends on IsInitialized(). A project id of -1 leaves the upload unset.
void VT_GameAnalytics::InitializeAnalytics() {
  // Built by appending: gcc 12 warns falsely (-Warray-bounds) on the chained form.
  std::string setup = "Setting up ";
  setup.append(ServiceName).append(" !");
  SharedUtils::ShowMessage_VT(setup);
  // Replaces whatever template the component's own field held.
  AnalyticsHost = engine::TemplateRef{analytics::AnalyticsHost::TemplatePath};
  // Without its host object the kit still records and writes its journal; only the
  // writes on pause and quit are the host's.
  if (engine::Resources::Find(AnalyticsHost.path, {".json"}))
    engine::Instantiate(AnalyticsHost, &gameObject());
  else
    engine::Log::Warning("VT_GameAnalytics: the host object template '" + AnalyticsHost.path +
                         "' is missing; analytics goes on without it");
  // The kit's second platform slot is the Apple build's (the identifiers exchange fills it so).
  Analytics::Initialize(VTSettings::GetPlatform() == Shared::Platforms::Apple ? 1 : 0);
  // The journal's batches also reach the maker, on the product server of every other request;
  // they carry the signature too, so the same transport rule holds.
  if (Analytics::IsInitialized() && SharedUtils::ProjectID() != -1 &&
      Shared::SignedRequest("VT_GameAnalytics", kUploadPath).MaySend())
    Analytics::ConfigureUpload({Ludora::Settings::LUDSettings::GetServerBaseURL(), SharedUtils::ProjectID(),
                                Ludora::Settings::LUDSettings::GetSignature()});
}

// Records the scene name alone; the overload below adds the level as a second part.
void VT_GameAnalytics::SceneLoadEvent(const std::string& LevelName) {
  Analytics::AddProgressionEvent(ProgressionStatus::Start, LevelName);
  SharedUtils::ShowMessage_VT(Line(": Scene Started -> Scene Name : " + LevelName));
}

// For "Forest" and 4 the kit gets Start, "Forest", "4": the number is sent as text, apart from the
// name.
void VT_GameAnalytics::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
  const std::string level = std::to_string(LevelIndex);
  Analytics::AddProgressionEvent(ProgressionStatus::Start, LevelName, level);
  SharedUtils::ShowMessage_VT(Line(": Scene Started -> Scene Name : " + LevelName + " | Level : " + level));
}

// Uses the same Start status as a scene load, so only the name passed in tells the two apart in
// the kit. LevelIndex is text and is sent unchanged.
void VT_GameAnalytics::LevelStartEvent(const std::string& LevelIndex) {
  Analytics::AddProgressionEvent(ProgressionStatus::Start, LevelIndex);
  SharedUtils::ShowMessage_VT(Line(": Level Start -> Level : " + LevelIndex));
}

// Pass the same text as to LevelStartEvent, since the level name is all that links the Complete
// event to its Start.
void VT_GameAnalytics::LevelWinEvent(const std::string& LevelIndex) {
  Analytics::AddProgressionEvent(ProgressionStatus::Complete, LevelIndex);
  SharedUtils::ShowMessage_VT(Line(": Level Win -> Level : " + LevelIndex));
}

// Differs from a win only in the Fail status and the log wording.
void VT_GameAnalytics::LevelFailedEvent(const std::string& LevelIndex) {
  Analytics::AddProgressionEvent(ProgressionStatus::Fail, LevelIndex);
  SharedUtils::ShowMessage_VT(Line(": Level Fail -> Level : " + LevelIndex));
}

// The last argument affects only the log line; the kit is told by the action.
void VT_GameAnalytics::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
  AdEvent(analytics::AdAction::Show, adType, ApplicationName, "Displayed");
}

void VT_GameAnalytics::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
  AdEvent(analytics::AdAction::Clicked, adType, ApplicationName, "Clicked");
}

}  // namespace TolvarInteractive::Vantrel

namespace TolvarInteractive::Vantrel {

// Here network stands where AdEvent passes the SDK name, and placement where it passes the
// application name.
void VT_GameAnalytics::PlacementAdShown(const std::string& kind, const std::string& network,
                                        const std::string& placement) {
  // Given a value up front because FromName fills it through a reference and its result is not
  // used.
  analytics::AdType type = analytics::AdType::Interstitial;
  analytics::FromName(kind, type);
  Analytics::AddAdEvent(analytics::AdAction::Show, type, network, placement);
}

}  // namespace TolvarInteractive::Vantrel
