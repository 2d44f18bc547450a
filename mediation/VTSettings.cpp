#include "mediation/VTSettings.h"

#include "core/FoundationEvents.h"
#include "core/SettingsResource.h"
#include "core/SharedUtils.h"
#include "engine/ProcessState.h"

namespace TolvarInteractive::Vantrel {

namespace {
const bool kReset = engine::OnProcessReset([] { VTSettings::instance.reset(); });

// The project settings hand their platform, logging switch and brand on through the
// foundation's event; this layer follows them for the whole process.
const bool kFollowsProjectSettings = [] {
  Shared::FoundationEvents::MediationSettingsChanged().Add(
      engine::HandlerKey::Named(&VTSettings::instance, "VTSettings follows the project settings"),
      [](const Shared::MediationSettingsValues& v) {
        VTSettings::SetPlatform(v.platform);
        VTSettings::SetLogs(v.enableLogs);
        VTSettings::SetBrand(v.brand);
      });
  return true;
}();
}

VTSettings& VTSettings::Instance() {
  if (!instance) {
    auto asset = std::make_unique<VTSettings>();
    if (auto json = Shared::ReadSettingsResource(ResourcePath, VTSettingsAssetName)) {
      // The members this build does not know yet belong to other parts of the layer.
      engine::ReadContext ctx;
      engine::ReadRecord(*json, *asset, ctx);
      Shared::SharedUtils::AddLogSecret(asset->UserSignature);
      Shared::ReportSettingsErrors(VTSettingsAssetName, ctx.errors);
    }
    instance = std::move(asset);
  }
  return *instance;
}

}  // namespace TolvarInteractive::Vantrel
