#include "mediation/VTSettings.h"

#include "core/SettingsResource.h"
#include "core/SharedUtils.h"
#include "engine/ProcessState.h"

namespace TolvarInteractive::Vantrel {

namespace {
const bool kReset = engine::OnProcessReset([] { VTSettings::instance.reset(); });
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
