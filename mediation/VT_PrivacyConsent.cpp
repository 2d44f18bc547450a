/*
 * Settles the user's consent before mediation starts. A region request runs as a coroutine, its
 * outcome lands in Region, and the consent step then either puts up the dialogue or goes straight
 * on. Both ways lead to HideConsent(), which sets game time back to normal speed and starts the
 * controller's mediation. The answer travels through the stored preference, which each step reads
 * afresh instead of passing it along.
 */
#include "mediation/VT_PrivacyConsent.h"

#include "core/DialogueTurn.h"
#include "core/LUDSettings.h"
#include "core/ServerUrl.h"
#include "core/SharedUtils.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"
#include "engine/Time.h"
#include "mediation/ConsentDialogue.h"
#include "mediation/VTSettings.h"
#include "mediation/Vantrel.h"
#include "web/WebRequest.h"

namespace TolvarInteractive::Vantrel {

namespace {

using engine::Preferences::GetInt;
using engine::Preferences::HasKey;
using engine::Preferences::SetInt;
using Shared::SharedUtils;

// The request's own error text, or its HTTP status when the transport has none.
std::string ErrorText(const web::WebRequest& r) {
  if (!r.error().empty()) return r.error();
  return "HTTP status " + std::to_string(r.responseCode());
}

}  // namespace

std::string VT_PrivacyConsent::RegionServiceAddress() {
  const std::string& configured = VTSettings::Instance().RegionServiceURL;
  if (!configured.empty()) return configured;
  return Shared::JoinServerUrl(Ludora::Settings::LUDSettings::GetServerBaseURL(), "/getconfig/pubvendors");
}

const char* VT_PrivacyConsent::DialogueResource(Shared::Orientation orientation) {
  switch (orientation) {
    case Shared::Orientation::Landscape: return "TolvarInteractive/Vantrel/Privacy/Prefabs/Consent-Dialogue (Landscape)";
    case Shared::Orientation::Portrait: return "TolvarInteractive/Vantrel/Privacy/Prefabs/Consent-Dialogue (Portrait)";
  }
  return nullptr;
}

int VT_PrivacyConsent::StoredConsent() { return GetInt(ConsentKey, 0); }

void VT_PrivacyConsent::InitializePrivacy() {
  // A missing key would read as 0 in StoredConsent(), which is not ConsentUndecided, so a first
  // run inside the area would never be asked.
  if (!HasKey(ConsentKey)) SetInt(ConsentKey, ConsentUndecided);
  StartCoroutine(DetectRegionViaGoogleService());
}

engine::Routine VT_PrivacyConsent::DetectRegionViaGoogleService() {
  request_ = web::WebRequest::Get(RegionServiceAddress());
  co_await web::WaitForRequest(*request_);
  if (request_->result() != web::Result::Success) {
    SharedUtils::ShowMessage_VT("Region Status : Validate EEA region status via Google service error: " +
                                ErrorText(*request_));
    Region = EEARegionStatus::Unknown;
  } else {
    RegionReading reading = ReadRegionReply(request_->text());
    // A reply that tells nothing is a region that cannot be told: consent is taken as
    // given and mediation starts, rather than this run going without advertisements.
    if (!reading.problem.empty())
      SharedUtils::ShowMessage_VT("Region Status : " + reading.problem + "; the region is taken as unknown");
    Region = reading.region;
    SharedUtils::ShowMessage_VT("Region Status : " + engine::NameOrValue(Region));
  }
  request_->Release();
  request_.reset();
  InitializeConsent();
}

void VT_PrivacyConsent::InitializeConsent() {
  // An existing dialogue is kept, so running this step again does not make a second one.
  if (const char* resource = DialogueResource(SharedUtils::GameOrientation()); resource && !ConsentDialogue) {
    if (engine::Resources::Find(resource, {".json"}))
      ConsentDialogue = engine::Instantiate(engine::TemplateRef{resource}, &gameObject());
    else
      engine::Log::Warning(std::string("VT_PrivacyConsent: the consent dialogue template '") + resource +
                           "' is missing");
  }
  engine::GameObject* dialogue = ConsentDialogue.get();
  // The class name is fully qualified because the field ConsentDialogue hides it inside this
  // class.
  _consent = dialogue ? dialogue->GetComponent<::TolvarInteractive::Vantrel::ConsentDialogue>() : nullptr;
  if (dialogue && !_consent)
    engine::Log::Warning("VT_PrivacyConsent: the consent dialogue '" + dialogue->name() + "' has no ConsentDialogue");
  if (_consent) _consent->SetConsentComponent(this);
  // Must be set before the calls below: until then ShowConsent() and HideConsent() only log, and
  // mediation would not start.
  consentStepDone_ = true;
  // Called for its side effect, the result being unused. With Region Unknown and 2 stored, it
  // stores 1, so the test below goes to HideConsent(). With InEEA the 2 stays and the dialogue is
  // shown; a stored 0 or 1 skips it.
  isConsentRequired();
  if (StoredConsent() == ConsentUndecided)
    ShowConsent();
  else
    HideConsent();
}

bool VT_PrivacyConsent::isConsentRequired() {
  if (Region == EEARegionStatus::InEEA) return true;
  // Replaces whatever was stored before, an earlier refusal included.
  SetInt(ConsentKey, ConsentAccepted);
  return false;
}

void VT_PrivacyConsent::ShowConsent() {
  if (!consentStepDone_) {
    SharedUtils::ShowMessage_VT("Consent dialogue : the region is still being detected");
    return;
  }
  engine::GameObject* dialogue = ConsentDialogue.get();
  if (!dialogue || !_consent) {
    // Nothing to ask with: the game goes on as after a closed dialogue, without consent.
    engine::Log::Warning("VT_PrivacyConsent: no consent dialogue to show; going on without consent");
    // The stored value is left as it is, so an undecided 2 gives ConsentGiven false now and is
    // asked again next run.
    HideConsent();
    return;
  }
  // Already open: it stays. Else it waits, out of sight, for its turn.
  if (!Shared::DialogueTurn::ConsentOpen() && Shared::DialogueTurn::MustWait()) {
    dialogue->SetActive(false);
    // One waiting routine is enough, however often ShowConsent() is called meanwhile.
    if (!waitingForTurn_) {
      waitingForTurn_ = true;
      StartCoroutine(ShowConsentInTurn());
    }
    return;
  }
  dialogue->SetActive(true);
  Shared::DialogueTurn::SetConsentOpen(true);
  engine::Time::SetTimeScale(DialogueTimeScale);
}

engine::Routine VT_PrivacyConsent::ShowConsentInTurn() {
  co_await engine::WaitUntil([] { return !Shared::DialogueTurn::MustWait(); });
  // Cleared before ShowConsent(), so that call can start a new wait if it has to.
  waitingForTurn_ = false;
  // Decided meanwhile (the menu's privacy button, a stored answer): nothing to ask.
  if (StoredConsent() == ConsentUndecided) ShowConsent();
}

void VT_PrivacyConsent::HideConsent() {
  if (!consentStepDone_) {
    SharedUtils::ShowMessage_VT("Consent dialogue : the region is still being detected");
    return;
  }
  if (engine::GameObject* dialogue = ConsentDialogue.get()) dialogue->SetActive(false);
  Shared::DialogueTurn::SetConsentOpen(false);
  // Sets normal speed outright; a different scale in force before the dialogue is not restored.
  engine::Time::SetTimeScale(1.0f);
  Vantrel* controller = Vantrel::Instance().get();
  if (!controller) return;
  // Reopening and closing the dialogue after initialisation does not start another exchange.
  if (!controller->IsInitialized) controller->StartMediation();
  controller->ConsentGiven = StoredConsent() == ConsentAccepted;
}

}  // namespace TolvarInteractive::Vantrel
