#include "mediation/VT_PrivacyConsent.h"

#include "engine/Registry.h"
#include "mediation/Vantrel.h"

REGISTER_COMPONENT(TolvarInteractive::Vantrel::VT_PrivacyConsent);

namespace TolvarInteractive::Vantrel {

void VT_PrivacyConsent::InitializePrivacy() { HideConsent(); }

void VT_PrivacyConsent::ShowConsent() {}

void VT_PrivacyConsent::HideConsent() {
  Vantrel* controller = Vantrel::Instance.get();
  if (!controller) return;
  if (!controller->IsInitialized) controller->StartMediation();
  controller->ConsentGiven = true;
}

}  // namespace TolvarInteractive::Vantrel
