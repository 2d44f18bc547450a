// The privacy-consent step before mediation starts. This build asks nothing yet: consent is
// taken as given and mediation starts at once.
#pragma once

#include "engine/Component.h"

namespace TolvarInteractive::Vantrel {

class VT_PrivacyConsent : public engine::Component {
  ENGINE_COMPONENT(VT_PrivacyConsent)
 public:
  // Called once by the controller when mediation is first asked for.
  void InitializePrivacy();
  void ShowConsent();
  void HideConsent();

  template <class V>
  void VisitFields(V&) {}
};

}  // namespace TolvarInteractive::Vantrel
