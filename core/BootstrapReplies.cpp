/*
 * Turns the two server replies into values the settings can take, whole or not at all. The project
 * record is read into a struct of plain integers first, and its campaign numbers become
 * enumerators only after that; the placements are unwrapped by JsonHelper and their names then
 * looked up one by one. At the first problem a reader stops, puts a reason in `why` and returns
 * nothing; it touches no settings itself, so applying the result is the caller's step.
 */
#include "core/BootstrapReplies.h"

#include "core/JsonHelper.h"
#include "engine/Fields.h"

namespace TolvarInteractive::Ludora::Settings {

namespace {

// The record on the wire: the campaign values arrive as plain integers.
struct ProjectWire {
  // These defaults, not those of LUDVariables, decide what a missing member yields, because every
  // field is copied over at the end. The reply {} gives ShowAds true and campaign 0,
  // LocalCampaign. Keep both sets equal.
  bool TestAds = false;
  bool ShowAds = true;
  bool ShowCrossPromo = false;
  bool EnableLog = false;
  int32_t CampaignType = 0;
  int32_t CampaignOverride = 0;

  template <class V>
  void VisitFields(V& v) {
    v("TestAds", TestAds);
    v("ShowAds", ShowAds);
    v("ShowCrossPromo", ShowCrossPromo);
    v("EnableLog", EnableLog);
    v("CampaignType", CampaignType);
    v("CampaignOverride", CampaignOverride);
  }
};

// T appears only in the return type, so callers must spell it out. A null `why` is allowed and
// drops the reason.
template <class T>
std::optional<T> Fail(std::string* why, std::string what) {
  if (why) *why = std::move(what);
  return std::nullopt;
}

}  // namespace

std::optional<LUDVariables> ReadProjectReply(std::string_view text, std::string* why) {
  std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json) return Fail<LUDVariables>(why, "reply is not JSON");
  if (!json->is_object()) return Fail<LUDVariables>(why, "reply is not an object");
  ProjectWire wire;
  engine::ReadContext ctx;
  // Only the first error is passed on; front() relies on a failed read having recorded at least
  // one.
  if (!engine::ReadRecord(*json, wire, ctx)) return Fail<LUDVariables>(why, ctx.errors.front());
  // A number without an enumerator gives an empty optional: 3 becomes UniversalCampaign, 4 refuses
  // the reply.
  auto campaign = engine::FromValue<Shared::CampaignType>(wire.CampaignType);
  auto campaignOverride = engine::FromValue<Shared::CampaignType>(wire.CampaignOverride);
  if (!campaign) return Fail<LUDVariables>(why, "CampaignType names no campaign");
  if (!campaignOverride) return Fail<LUDVariables>(why, "CampaignOverride names no campaign");
  // Filled by position: the order must follow LUDVariables, and swapping two of the four bools
  // would still compile.
  return LUDVariables{wire.TestAds, wire.ShowAds, wire.ShowCrossPromo, wire.EnableLog, *campaign, *campaignOverride};
}

std::optional<std::vector<AdPlacements>> ReadPlacementsReply(std::string_view text, std::string* why) {
  using Result = std::vector<AdPlacements>;
  std::optional<std::vector<AdPlacementsServer>> list = Shared::JsonHelper::TryFromJson<AdPlacementsServer>(text, why);
  // TryFromJson has already filled `why`.
  if (!list) return std::nullopt;
  Result out;
  out.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const AdPlacementsServer& p = (*list)[i];
    auto name = engine::FromName<Shared::PlacementNames>(p.Placement);
    auto type = engine::FromName<Shared::PlacementTypes>(p.PlacementType);
    // By index, not by the text: the names come from outside.
    if (!name) return Fail<Result>(why, "Data[" + std::to_string(i) + "].Placement names no placement");
    // One unknown name discards the placements built so far too; a bad third element is reported
    // as Data[2].
    if (!type) return Fail<Result>(why, "Data[" + std::to_string(i) + "].PlacementType names no placement type");
    out.emplace_back(p.Use != 0, *name, *type);
  }
  return out;
}

}  // namespace TolvarInteractive::Ludora::Settings
