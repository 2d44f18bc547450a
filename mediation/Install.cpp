#include "mediation/Install.h"

#include "core/FoundationEvents.h"
#include "engine/Event.h"
#include "engine/Registry.h"
#include "mediation/ConsentDialogue.h"
#include "mediation/VT_GameAnalytics.h"
#include "mediation/VT_PrivacyConsent.h"
#include "mediation/VTSettings.h"
#include "mediation/Vantrel.h"

namespace trooper::mediation {

namespace {
// What the settings subscription and the start request's are known by.
constexpr char kFollowerTag = 0;
constexpr char kStarterTag = 0;
}  // namespace

void Install(engine::Registry& registry) {
  registry.Register<TolvarInteractive::Vantrel::ConsentDialogue>();
  registry.Register<TolvarInteractive::Vantrel::VT_GameAnalytics>();
  registry.Register<TolvarInteractive::Vantrel::VT_PrivacyConsent>();
  registry.Register<TolvarInteractive::Vantrel::Vantrel>();

  using TolvarInteractive::Shared::FoundationEvents;
  using TolvarInteractive::Vantrel::Vantrel;
  using TolvarInteractive::Vantrel::VTSettings;
  // The project settings hand their platform, logging switch and brand on through the
  // foundation's event; this layer follows them for the whole process.
  FoundationEvents::MediationSettingsChanged().Add(
      engine::HandlerKey::Named(&kFollowerTag, "VTSettings follows the project settings"),
      [](const TolvarInteractive::Shared::MediationSettingsValues& v) {
        VTSettings::SetPlatform(v.platform);
        VTSettings::SetLogs(v.enableLogs);
        VTSettings::SetBrand(v.brand);
      });
  // The bootstrap asks for mediation through the foundation's event, for the whole process.
  FoundationEvents::MediationStartRequested().Add(
      engine::HandlerKey::Named(&kStarterTag, "Vantrel starts on the bootstrap's request"), [] {
        if (Vantrel* vt = Vantrel::Instance().get()) vt->Initialize();
      });
}

}  // namespace trooper::mediation
