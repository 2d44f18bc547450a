/*
 * Reads the region service's reply in steps, from blank text through JSON and object to the one
 * member, and stops at the first that fails. The reading starts as Unknown, so every early return
 * leaves the region undecided.
 */
#include "mediation/RegionReply.h"

#include "engine/Fields.h"

namespace TolvarInteractive::Vantrel {

RegionReading ReadRegionReply(std::string_view text) {
  RegionReading out;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return out;
  std::string why;
  auto json = engine::ParseJson(text, &why);
  if (!json) {
    // The parser's own message quotes the reply; its length says enough.
    out.problem = "the reply is not JSON (" + std::to_string(text.size()) + " bytes)";
    return out;
  }
  if (json->is_null()) return out;  // "null": no object, as an empty reply
  if (!json->is_object()) {
    out.problem = "the reply is not a JSON object";
    return out;
  }
  auto it = json->find("is_request_in_eea_or_unknown");
  if (it == json->end()) {
    out.problem = "the reply has no \"is_request_in_eea_or_unknown\"";
    return out;
  }
  // Only a real JSON boolean counts; 1 or "true" is reported as a problem instead of being
  // converted.
  if (!it->is_boolean()) {
    out.problem = "\"is_request_in_eea_or_unknown\" is not true or false";
    return out;
  }
  GoogleServiceResponse response;
  response.is_request_in_eea_or_unknown = it->get<bool>();
  out.region = response.IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
  return out;
}

}  // namespace TolvarInteractive::Vantrel
