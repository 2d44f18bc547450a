/*
 * Answers the game's form posts with JSON text read from the database, or with a short plain
 * error. Four of the five replies go through CheckProjectRequest, which yields either the project
 * or the error text, and then query by the id it returned. CrossPromoLinksReply makes its own
 * checks, since its request lists projects to look up and not the one asking. The returned string
 * carries no status beside it, so only its wording tells an error from a result.
 */
#include "Replies.h"

#include "storage/Database.h"
#include "Names.h"
#include "Signature.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <optional>
#include <variant>

namespace productserver {

namespace {

using Json = nlohmann::ordered_json;

// If a field was sent twice, find may return either of the two, so nothing here should depend on
// repeated names.
const std::string* Field(const Fields& fields, const std::string& name) {
  auto it = fields.find(name);
  return it == fields.end() ? nullptr : &it->second;
}

// A decimal 32-bit id, digits only (a leading minus allowed), nothing around it.
std::optional<std::int32_t> ParseId(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
  // refused, as is "2147483648", which overflows 32 bits. "-5" gives -5.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || text[0] == '+') return std::nullopt;
  return value;
}

struct Project {
  std::int64_t id;
  std::string signature;
};

// The outcome of the checks every request shares: the project, or the error reply.
using Checked = std::variant<Project, std::string>;

// The error reply for the first absent field, or nothing when all are there.
std::optional<std::string> MissingField(const Fields& fields, std::initializer_list<const char*> names) {
  // The order of `names` decides which absent field is reported: an empty post is told of
  // Signature by MediationIdsReply but of ProjectId by PlacementsReply.
  for (const char* name : names)
    if (!Field(fields, name)) return std::string("Invalid request: missing field ") + name;
  return std::nullopt;
}

std::optional<std::string> LookupSignature(Database& db, std::int64_t id) {
  auto q = db.Prepare("SELECT signature FROM projects WHERE id = ?1");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

// Fields present, ProjectId a number, Platform a known name, project known, signature right.
Checked CheckProjectRequest(Database& db, const Fields& fields, std::initializer_list<const char*> names) {
  // Has to come first: the lookups below dereference Field's result unchecked, so each caller's
  // list must hold ProjectId, Signature and Platform.
  if (auto missing = MissingField(fields, names)) return *missing;
  const auto id = ParseId(*Field(fields, "ProjectId"));
  if (!id) return std::string("Invalid ProjectId");
  if (!IsOneOf(kPlatforms, *Field(fields, "Platform"))) return std::string("Invalid platform");
  auto stored = LookupSignature(db, *id);
  if (!stored) return std::string("Invalid project");
  if (!SignatureMatches(*Field(fields, "Signature"), *stored)) return std::string("Invalid request: Signature mismatch");
  return Project{*id, std::move(*stored)};
}

// Null means that the Project is held, so callers may use std::get<Project> after this test
// without it throwing.
const std::string* ErrorOf(const Checked& c) { return std::get_if<std::string>(&c); }

} // namespace

std::string ProjectRecordReply(Database& db, const Fields& fields) {
  const auto checked = CheckProjectRequest(db, fields, {"ProjectId", "Signature", "Version", "Platform"});
  if (auto* err = ErrorOf(checked)) return *err;
  auto q = db.Prepare(
      "SELECT test_ads, show_ads, show_cross_promo, enable_log, campaign_type, campaign_override "
      "FROM projects WHERE id = ?1");
  q.Bind(1, std::get<Project>(checked).id);
  // The row is read afresh here, so a project deleted since the check is answered as unknown.
  if (!q.Step()) return "Invalid project";
  Json reply = {{"TestAds", q.Int(0) != 0},        {"ShowAds", q.Int(1) != 0},
                {"ShowCrossPromo", q.Int(2) != 0}, {"EnableLog", q.Int(3) != 0},
                {"CampaignType", q.Int(4)},        {"CampaignOverride", q.Int(5)}};
  return reply.dump();
}

std::string PlacementsReply(Database& db, const Fields& fields) {
  const auto checked = CheckProjectRequest(db, fields, {"ProjectId", "Signature", "Platform"});
  if (auto* err = ErrorOf(checked)) return *err;
  auto q = db.Prepare(
      "SELECT placement, placement_type, use FROM placements WHERE project_id = ?1 AND platform = ?2 "
      "ORDER BY position");
  q.Bind(1, std::get<Project>(checked).id).Bind(2, *Field(fields, "Platform"));
  Json data = Json::array();
  while (q.Step())
    data.push_back({{"Placement", q.Text(0)}, {"PlacementType", q.Text(1)}, {"Use", q.Int(2)}});
  return Json{{"Data", data}}.dump();
}

std::string MediationIdsReply(Database& db, const Fields& fields) {
  const auto checked = CheckProjectRequest(db, fields, {"Signature", "ProjectId", "Platform"});
  if (auto* err = ErrorOf(checked)) return *err;
  const auto id = std::get<Project>(checked).id;
  // Every platform's rows go out; the game picks its own platform's.
  auto b = db.Prepare(
      "SELECT platform, banner_size, banner_position, ad_timer, pacing FROM banners WHERE project_id = ?1 "
      "ORDER BY rowid");
  b.Bind(1, id);
  Json banners = Json::array();
  while (b.Step()) {
    Json row{{"Platform", b.Text(0)}, {"BannerSize", b.Int(1)}, {"BannerPosition", b.Int(2)}, {"AdTimer", b.Real(3)}};
    // The pacing rules travel as an object; a row without them (or with a damaged text)
    // leaves the game's own.
    Json pacing = Json::parse(b.Text(4), nullptr, false);
    if (pacing.is_object()) row["Pacing"] = std::move(pacing);
    banners.push_back(std::move(row));
  }
  auto k = db.Prepare(
      "SELECT platform, network, ad_key FROM ad_ids WHERE project_id = ?1 ORDER BY rowid");
  k.Bind(1, id);
  Json keys = Json::array();
  while (k.Step()) keys.push_back({{"Platform", k.Text(0)}, {"Network", k.Text(1)}, {"AdKey", k.Text(2)}});
  if (banners.empty() && keys.empty()) return "No Data";
  // Two JSON documents, one per line. dump() without an indent writes no line breaks and escapes
  // those inside strings, so the single "\n" is a sure place to split. If just one list is empty,
  // it goes out as {"Data":[]}.
  return Json{{"Data", banners}}.dump() + "\n" + Json{{"Data", keys}}.dump();
}

std::string CrossPromoProjectsReply(Database& db, const Fields& fields) {
  const auto checked = CheckProjectRequest(db, fields, {"ProjectId", "Signature", "Platform", "Brand", "Category"});
  if (auto* err = ErrorOf(checked)) return *err;
  if (!IsOneOf(kBrands, *Field(fields, "Brand"))) return "Invalid brand";
  if (!IsOneOf(kCategories, *Field(fields, "Category"))) return "Invalid category";
  auto p = db.Prepare("SELECT promoted_id FROM promotions WHERE host_id = ?1 ORDER BY position");
  p.Bind(1, std::get<Project>(checked).id);
  Json ids = Json::array();
  Json texts = Json::array();
  auto t = db.Prepare("SELECT message FROM promo_texts WHERE project_id = ?1 ORDER BY position");
  while (p.Step()) {
    const auto promoted = p.Int(0);
    ids.push_back({{"Id", promoted}});
    // One statement serves all promoted projects; SQLite does not accept new binds until the
    // previous run is reset.
    t.Reset();
    t.Bind(1, promoted);
    while (t.Step()) texts.push_back({{"Project", promoted}, {"PromoMessage", t.Text(0)}});
  }
  // If 7 and 9 are promoted and only 9 has texts, both ids go out with the texts of 9. The error
  // is for no texts at all; a host that promotes nothing gets two empty lists.
  if (!ids.empty() && texts.empty()) return "No Promo Message Synced";
  return Json{{"Data", ids}}.dump() + "\n" + Json{{"Data", texts}}.dump();
}

std::string CrossPromoLinksReply(Database& db, const Fields& fields) {
  if (auto missing = MissingField(fields, {"Signature", "Platform", "Count"})) return *missing;
  if (!IsOneOf(kPlatforms, *Field(fields, "Platform"))) return "Invalid platform";
  const auto count = ParseId(*Field(fields, "Count"));
  if (!count || *count < 0 || *count > kMaxLinkProjects) return "Invalid Count";
  // The request names no project of its own: the signature must be some project owner's.
  // Every stored signature is compared, so the time taken does not depend on which one matched.
  bool known = false;
  // `|=` evaluates its right side on each row, where `||` would stop comparing after the first
  // match.
  auto s = db.Prepare("SELECT signature FROM projects");
  while (s.Step()) known |= SignatureMatches(*Field(fields, "Signature"), s.Text(0));
  if (!known) return "Invalid request: Signature mismatch";

  auto link = db.Prepare(
      "SELECT p.name, c.ad_type, c.file_link, p.download_link FROM creatives c JOIN projects p ON p.id = c.project_id "
      "WHERE c.project_id = ?1 ORDER BY c.position");
  Json data = Json::array();
  // Count 2 reads ProjectId1 and ProjectId2 and ignores a ProjectId3. One absent or malformed id
  // refuses the whole request, dropping the rows gathered so far; Count 0 gives an empty list.
  for (int i = 1; i <= *count; ++i) {
    const std::string name = "ProjectId" + std::to_string(i);
    const std::string* text = Field(fields, name);
    if (!text) return "Invalid request: missing field " + name;
    const auto id = ParseId(*text);
    if (!id) return "Invalid " + name;
    link.Reset();
    link.Bind(1, std::int64_t{*id});
    // An unknown id or a project without creatives adds no rows and is no error.
    while (link.Step())
      data.push_back({{"Name", link.Text(0)}, {"Project", *id}, {"AdType", link.Int(1)},
                      {"FileLink", link.Text(2)}, {"DownloadLink", link.Text(3)}});
  }
  return Json{{"Data", data}}.dump();
}

} // namespace productserver
