// The product server's placements reply: an input is the reply's text. Every placement
// that reads must name a member of both enumerations, and the list must serve lookups.
#include "FuzzSupport.h"
#include "core/BootstrapReplies.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Ludora::Settings::ReadPlacementsReply;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::PlacementTypes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::FreshWorld fresh;
  (void)TolvarInteractive::Shared::SharedUtils::HasError_LUD(text, true);
  std::string why;
  auto list = ReadPlacementsReply(text, &why);
  if (!list) {
    if (why.empty()) fuzz::Scratch::Fail("a refused list without a reason");
    return 0;
  }
  for (const auto& p : *list)
    if (!engine::FromValue<PlacementNames>(static_cast<long long>(p.PlacementName)) ||
        !engine::FromValue<PlacementTypes>(static_cast<long long>(p.PlacementType)))
      fuzz::Scratch::Fail("a placement outside the enumerations was read");
  LUDSettings::OverridePlacements(std::move(*list));
  for (const auto& n : TolvarInteractive::Shared::kPlacementNamesNames) (void)LUDSettings::GetPlacementByName(n.value);
  return 0;
}
