// The product server's project record reply: an input is the reply's text. What reads
// must be a whole record (its campaign values members of their enumeration), and applying
// it must leave the settings usable.
#include "FuzzSupport.h"
#include "core/BootstrapReplies.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Ludora::Settings::ReadProjectReply;
using TolvarInteractive::Shared::CampaignType;
using TolvarInteractive::Shared::SharedUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::FreshWorld fresh;
  (void)SharedUtils::HasError_LUD(text, false);
  std::string why;
  auto v = ReadProjectReply(text, &why);
  if (!v) {
    if (why.empty()) fuzz::Scratch::Fail("a refused record without a reason");
    return 0;
  }
  if (!engine::FromValue<CampaignType>(static_cast<long long>(v->CampaignType)) ||
      !engine::FromValue<CampaignType>(static_cast<long long>(v->CampaignOverride)))
    fuzz::Scratch::Fail("a campaign value outside the enumeration was read");
  LUDSettings::OverrideProjectSettings(v->TestAds, v->ShowAds, v->ShowCrossPromo, v->EnableLog, v->CampaignType,
                                       v->CampaignOverride);
  LUDSettings::OverrideSharedData();
  return 0;
}
