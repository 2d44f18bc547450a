// The region service's reply: a JSON object whose member "is_request_in_eea_or_unknown"
// tells whether the request came from the European Economic Area (or from a place the
// service cannot tell). Only that member is read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Enum.h"

namespace TolvarInteractive::Vantrel {

enum class EEARegionStatus : int32_t { Unknown = 0, InEEA = 1, NotInEEA = 2 };
inline constexpr std::array<engine::EnumName<EEARegionStatus>, 3> kEEARegionStatusNames{
    {{EEARegionStatus::Unknown, "Unknown"}, {EEARegionStatus::InEEA, "InEEA"}, {EEARegionStatus::NotInEEA, "NotInEEA"}}};
constexpr std::span<const engine::EnumName<EEARegionStatus>> EnumNames(EEARegionStatus) { return kEEARegionStatusNames; }

struct GoogleServiceResponse {
  bool is_request_in_eea_or_unknown = false;
  bool IsFromEEA() const { return is_request_in_eea_or_unknown; }
};

struct RegionReading {
  EEARegionStatus region = EEARegionStatus::Unknown;
  // Why the reply told nothing (empty when it was read, or was empty): for the log.
  std::string problem;
};

// An empty reply (no object) is Unknown without a problem. A reply that is not JSON, not
// an object, or whose member is missing or not true or false is Unknown with a problem:
// the region cannot be told from it.
RegionReading ReadRegionReply(std::string_view text);

}  // namespace TolvarInteractive::Vantrel
