// The consent dialogue's own component, on the root of its template; its operations are
// bound to the dialogue's four buttons. The privacy-policy and terms addresses are those
// of the brand in the mediation settings; a brand outside the four opens nothing.
#pragma once

#include <string_view>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Ref.h"

namespace TolvarInteractive::Vantrel {

class VT_PrivacyConsent;

class ConsentDialogue : public engine::Component {
  ENGINE_COMPONENT(ConsentDialogue)
 public:
  engine::Ref<VT_PrivacyConsent> _Privacy;

  void SetConsentComponent(VT_PrivacyConsent* privacy);
  void AcceptConsentStatus();
  void CloseConsentDialogue();
  void OpenPrivacyURL();
  void OpenTermsofServiceURL();

  // The brand's addresses; empty for a value outside the four brands.
  static std::string_view PrivacyURL(Shared::Brands brand);
  static std::string_view TermsURL(Shared::Brands brand);

  template <class V>
  void VisitFields(V&) {}
  static void VisitMethods(engine::MethodTable<ConsentDialogue>& m) {
    m("AcceptConsentStatus", &ConsentDialogue::AcceptConsentStatus);
    m("CloseConsentDialogue", &ConsentDialogue::CloseConsentDialogue);
    m("OpenPrivacyURL", &ConsentDialogue::OpenPrivacyURL);
    m("OpenTermsofServiceURL", &ConsentDialogue::OpenTermsofServiceURL);
  }
};

}  // namespace TolvarInteractive::Vantrel
