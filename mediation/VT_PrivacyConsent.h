// The privacy-consent step before mediation starts: the user's region is asked of the
// region service; inside the European Economic Area a consent dialogue is shown until the
// user accepts it (closing it goes on without consent for this run); outside it, or when
// the region cannot be told, consent is taken as given. The answer is kept in the stored
// preference "ConsentGiven" (2 not decided, 1 given; anything else, or a value that is
// not an integer, is no consent). Mediation starts once the dialogue has gone.
//
// The mediation controller adds this component to its own object and calls
// InitializePrivacy() once. The dialogue's object is made under it at the consent step and
// kept, hidden, so that the main menu can show it again.
//
// Before the consent step has run (the region is still being asked), ShowConsent() and
// HideConsent() only log: the step itself shows the dialogue when it is needed, and
// starting mediation before it would skip the user's answer. When the step found no
// dialogue to show (its template missing), ShowConsent() goes on as a closed dialogue.
// A region reply that cannot be read counts as a region that cannot be told.
#pragma once

#include <memory>
#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "mediation/RegionReply.h"

namespace web {
class WebRequest;
}

namespace TolvarInteractive::Vantrel {

class ConsentDialogue;

class VT_PrivacyConsent : public engine::Component {
  ENGINE_COMPONENT(VT_PrivacyConsent)
 public:
  static constexpr const char* ConsentKey = "ConsentGiven";
  static constexpr int ConsentUndecided = 2;
  static constexpr int ConsentAccepted = 1;
  // Game time runs at a thousandth of its speed behind the dialogue.
  static constexpr float DialogueTimeScale = 0.001f;

  // The dialogue component of the object below (declared first: the object's field
  // shares the class's name).
  engine::Ref<::TolvarInteractive::Vantrel::ConsentDialogue> _consent;
  // The dialogue's object, made at the consent step.
  engine::Ref<engine::GameObject> ConsentDialogue;
  EEARegionStatus Region = EEARegionStatus::Unknown;

  // Called once by the controller when mediation is first asked for.
  void InitializePrivacy();
  engine::Routine DetectRegionViaGoogleService();
  void InitializeConsent();
  bool isConsentRequired();
  // Shows the dialogue; while another first-start dialogue, an alert or the splash is on
  // screen, it waits its turn (DialogueTurn) and then shows.
  void ShowConsent();
  void HideConsent();
  bool waitingForTurn() const { return waitingForTurn_; }

  // The region service's address: VTSettings' RegionServiceURL, or the product
  // server's "/getconfig/pubvendors" when that is empty.
  static std::string RegionServiceAddress();
  // The dialogue template for an orientation; null for a value outside the two.
  static const char* DialogueResource(Shared::Orientation orientation);
  // The stored answer; a value that is not an integer reads as 0 (no consent).
  static int StoredConsent();
  // Whether the consent step has run (the dialogue exists, or could not be made).
  bool consentStepDone() const { return consentStepDone_; }

  template <class V>
  void VisitFields(V&) {}

 private:
  engine::Routine ShowConsentInTurn();
  bool consentStepDone_ = false;
  bool waitingForTurn_ = false;
  std::shared_ptr<web::WebRequest> request_;
};

}  // namespace TolvarInteractive::Vantrel
