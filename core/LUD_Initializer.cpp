/*
 * Runs the start-up chain of coroutines: connection probe, project record, ad placements, where a
 * step starts the next one only after it has succeeded. The probe repeats until it gets through,
 * but each fetch is tried once; a refused address, a failed transfer, an error word or an
 * unreadable reply ends the chain there. A reply is first checked for error words, then parsed
 * whole, and only then written to LUDSettings, so a bad one changes nothing.
 */
#include "core/LUD_Initializer.h"

#include <string>

#include "core/FirstInstance.h"
#include "core/FoundationEvents.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "core/SignedRequest.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "web/WebRequest.h"

using TolvarInteractive::Ludora::Settings::AdPlacements;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Ludora::Settings::LUDVariables;
using TolvarInteractive::Shared::ClaimFirstInstance;
using TolvarInteractive::Shared::FoundationEvents;
using TolvarInteractive::Shared::ReleaseFirstInstance;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Shared::SignedRequest;

// Hands out the slot itself, not a copy, so that Awake can claim it and OnDestroy can give it
// back.
engine::Ref<LUD_Initializer>& LUD_Initializer::Instance() {
  return TolvarInteractive::Shared::FirstInstanceOf<LUD_Initializer>();
}

namespace {
constexpr const char* kProjectPath = "/lud/fetchproject.php";
constexpr const char* kPlacementsPath = "/lud/fetchadplacements.php";
// Logged by both fetches when the settings still hold the project id -1.
constexpr const char* kNoProjectId = "Project Id hasn't been assigned. Please sync this project !";

// " for Project ID: 7 - Platform: Google", the tail of every fetch line.
std::string ProjectTail() {
  return " for Project ID: " + std::to_string(LUDSettings::GetProjectID()) +
         " - Platform: " + std::string(engine::ToName(LUDSettings::GetPlatform()));
}

}  // namespace

// The claim comes first: a second copy returns here, before it could copy the settings again or
// start a second chain of requests.
void LUD_Initializer::Awake() {
  if (!ClaimFirstInstance(Instance(), *this)) return;
  engine::DontDestroyOnLoad(&gameObject());
  // Before any reply: the shared record and the mediation settings hold the asset's values.
  LUDSettings::OverrideSharedData();
  // Zero, so the first probe is not held back by the delay that applies to retries.
  StartCoroutine(CheckInternetConnection(0));
}

// Called without asking whether the claim in Awake succeeded; the release gets both the slot and
// this object to settle that.
void LUD_Initializer::OnDestroy() {
  ReleaseFirstInstance(Instance(), *this);
}

// One attempt per routine: a failed probe starts a fresh routine with the retry delay and ends
// itself, so there is no loop here and no limit on the number of attempts.
engine::Routine LUD_Initializer::CheckInternetConnection(float waitTime) {
  co_await engine::WaitForSecondsRealtime(waitTime);
  // Declared outside the block because only this flag is needed later; the block's end drops the
  // handle on the probe before a follow-up routine is started.
  bool online = false;
  {
    auto probe = web::WebRequest::Get(LUDSettings::GetProbeURL());
    co_await web::WaitForRequest(*probe);
    // Any answer will do; only a failure of the transfer itself means offline.
    online = probe->result() == web::Result::Success;
  }
  if (!online) {
    SharedUtils::ShowMessage_LUD(
        "Could not connect to server. Please check your internet connection. Trying again after 1 minute.");
    // With kRetryDelay at 60, the new routine sleeps a minute before it probes, so the next
    // attempt starts about 60 seconds after this failure.
    StartCoroutine(CheckInternetConnection(kRetryDelay));
    co_return;
  }
  SharedUtils::ShowMessage_LUD("Internet connection is available. Initializing the framework !");
  StartCoroutine(FetchProjectData());
}

// Fetches the project's record, applies it, and then sets off the placements fetch and the
// mediation start. Every early co_return skips both of these, so without a usable record neither
// happens in this chain.
engine::Routine LUD_Initializer::FetchProjectData() {
  const int32_t projectId = LUDSettings::GetProjectID();
  if (projectId == -1) {
    SharedUtils::ShowError_LUD(kNoProjectId);
    co_return;
  }
  // Released when the routine ends, whichever way.
  auto request = SignedRequest("LUD_Initializer", kProjectPath)
                     .Field("ProjectId", std::to_string(projectId))
                     .Signature(LUDSettings::GetSignature())
                     .Field("Version", engine::Application::version())
                     .Field("Platform", std::string(engine::ToName(LUDSettings::GetPlatform())))
                     .Post();
  // Null means the address may not carry the signature; Post has already logged that, so nothing
  // is added here.
  if (!request) co_return;
  co_await web::WaitForRequest(*request);
  // Success covers the transfer only; the server can still report a problem in the text, which the
  // next test looks for.
  if (request->result() != web::Result::Success) {
    SharedUtils::ShowError_LUD(request->error());
    co_return;
  }
  const std::string& reply = request->text();
  // With false, "failed" counts as an error word too, unlike in the placements fetch.
  if (SharedUtils::HasError_LUD(reply, false)) {
    SharedUtils::ShowError_LUD("Project record not synced to server" + ProjectTail());
    co_return;
  }
  std::string why;
  std::optional<LUDVariables> v = TolvarInteractive::Ludora::Settings::ReadProjectReply(reply, &why);
  // An empty optional means no part of the reply is used; `why` then carries the reader's reason
  // into the log line.
  if (!v) {
    SharedUtils::ShowError_LUD("Project record from server could not be read (" + why + "), keeping the settings");
    co_return;
  }
  LUDSettings::OverrideProjectSettings(v->TestAds, v->ShowAds, v->ShowCrossPromo, v->EnableLog, v->CampaignType,
                                       v->CampaignOverride);
  // Still under the logging switch of before the record: the shared copy is taken below.
  SharedUtils::ShowMessage_LUD("Project record fetched from server" + ProjectTail());
  // Must follow OverrideProjectSettings: it renews the shared copy from the settings, and log
  // lines obey that copy's switch rather than the record just read.
  LUDSettings::OverrideSharedData();
  StartCoroutine(FetchProjectPlacements());
  // Raised after the shared copy is renewed, but without waiting for the placements reply, so
  // listeners may still find the earlier placements.
  FoundationEvents::MediationStartRequested().Invoke();
}

// Same steps as the record fetch, except that the form has no Version field and "failed" is
// tolerated in the reply. A failure here leaves the record already applied in force.
engine::Routine LUD_Initializer::FetchProjectPlacements() {
  // Read and checked again instead of being passed in, so the routine also holds up when it is
  // started on its own.
  const int32_t projectId = LUDSettings::GetProjectID();
  if (projectId == -1) {
    SharedUtils::ShowError_LUD(kNoProjectId);
    co_return;
  }
  auto request = SignedRequest("LUD_Initializer", kPlacementsPath)
                     .Field("ProjectId", std::to_string(projectId))
                     .Signature(LUDSettings::GetSignature())
                     .Field("Platform", std::string(engine::ToName(LUDSettings::GetPlatform())))
                     .Post();
  if (!request) co_return;
  co_await web::WaitForRequest(*request);
  if (request->result() != web::Result::Success) {
    SharedUtils::ShowError_LUD(request->error());
    co_return;
  }
  const std::string& reply = request->text();
  // "failed" is no error word here: a placement may be named LevelFailed.
  if (SharedUtils::HasError_LUD(reply, true)) {
    SharedUtils::ShowError_LUD("Project ad placements were not synced to server" + ProjectTail());
    co_return;
  }
  std::string why;
  std::optional<std::vector<AdPlacements>> list = TolvarInteractive::Ludora::Settings::ReadPlacementsReply(reply, &why);
  if (!list) {
    SharedUtils::ShowError_LUD("Project ad placements from server could not be read (" + why +
                               "), keeping the settings");
    co_return;
  }
  // The list is moved out, so it must not be read after this call.
  LUDSettings::OverridePlacements(std::move(*list));
  SharedUtils::ShowMessage_LUD("Project ad placements fetched from server" + ProjectTail());
}
