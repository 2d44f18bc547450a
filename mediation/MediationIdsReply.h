// The product server's reply to the mediation identifiers request: an error text, "No
// Data", or two lines of JSON, the banner values and then the identifiers, each
// {"Data": [...]}. Lines after the second are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mediation/VTRecords.h"

namespace TolvarInteractive::Vantrel {

enum class MediationReplyKind {
  Error,   // holds "Failed" or "Invalid" (letter case as written)
  NoData,  // holds "No Data"
  Data,    // to be read as the two lines
};
MediationReplyKind ClassifyMediationReply(std::string_view text);

struct MediationIdsReply {
  std::vector<BannerData> banners;
  std::vector<AdIdData> ids;
};

// Nothing when there are fewer than two lines, a line is not the list of its records, or
// a timer is not a finite number of seconds.
std::optional<MediationIdsReply> ReadMediationIdsReply(std::string_view text, std::string* why = nullptr);

// `text` with every identifier it carries as an "AdKey" replaced by a mask: an error reply
// is logged as it came, and it may still hold the keys.
std::string HideMediationKeys(std::string_view text);

}  // namespace TolvarInteractive::Vantrel
