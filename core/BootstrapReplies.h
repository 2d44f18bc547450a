// Readers of the product server's replies to the bootstrap: the project record and the
// advertisement placements. Each takes the reply's whole text and gives nothing when it
// cannot be read, so that the caller leaves the settings as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SettingsRecords.h"

namespace TolvarInteractive::Ludora::Settings {

// The project record as the server holds it; a missing member keeps its default here.
struct LUDVariables {
  bool TestAds = false;
  bool ShowAds = true;
  bool ShowCrossPromo = false;
  bool EnableLog = false;
  Shared::CampaignType CampaignType = Shared::CampaignType::LocalCampaign;
  Shared::CampaignType CampaignOverride = Shared::CampaignType::LocalCampaign;
};

// A JSON object; members of other names are ignored. Nothing for any other text, for a
// member of the wrong type, and for a campaign value that names no campaign.
std::optional<LUDVariables> ReadProjectReply(std::string_view text, std::string* why = nullptr);

// {"Data": [AdPlacementsServer...]} turned into placements, in the reply's order. Nothing
// for any other shape and for a placement or type name that is not exactly a member name.
std::optional<std::vector<AdPlacements>> ReadPlacementsReply(std::string_view text, std::string* why = nullptr);

}  // namespace TolvarInteractive::Ludora::Settings
