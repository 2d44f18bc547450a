// The product server's mediation identifiers reply: an input is the reply's text. It is
// classified, its keys masked for the log, and a readable reply applied to the settings
// (the pacing rules included).
#include <cmath>

#include "FuzzSupport.h"
#include "mediation/AdPacing.h"
#include "mediation/MediationIdsReply.h"
#include "mediation/VTSettings.h"

using namespace TolvarInteractive::Vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::FreshWorld fresh;
  (void)HideMediationKeys(text);
  if (ClassifyMediationReply(text) != MediationReplyKind::Data) return 0;
  std::string why;
  auto reply = ReadMediationIdsReply(text, &why);
  if (!reply) {
    if (why.empty()) fuzz::Scratch::Fail("a refused reply without a reason");
    return 0;
  }
  for (auto platform : {TolvarInteractive::Shared::Platforms::Google, TolvarInteractive::Shared::Platforms::UDP}) {
    VTSettings::SetPlatform(platform);
    VTSettings::SetMediationDataFromServer(reply->banners, reply->ids);
    if (!std::isfinite(VTSettings::GetAdTimer())) fuzz::Scratch::Fail("a timer that is not finite was taken");
    (void)VTSettings::GetBannerSize();
    (void)VTSettings::GetAdmobAppID();
    // Whatever pacing the reply carried, the rules still answer with a usable wait.
    (void)AdPacing::HoldBack(TolvarInteractive::Shared::PlacementNames::LevelFailed);
    const double wait = AdPacing::NextRewardIn();
    if (!(wait >= 0 && wait <= 3600)) fuzz::Scratch::Fail("a rewarded wait outside one hour");
  }
  return 0;
}
