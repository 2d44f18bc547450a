/*
 * Sorts the server's reply into error, no data or data, and reads the data form into banner and
 * identifier records. ClassifyMediationReply comes first, since ReadMediationIdsReply expects the
 * two JSON lines. HideMediationKeys stands apart and prepares a reply for the log.
 */
#include "mediation/MediationIdsReply.h"

#include <algorithm>
#include <cmath>

#include "core/JsonHelper.h"
#include "engine/Fields.h"

namespace TolvarInteractive::Vantrel {

namespace {

constexpr std::string_view kKeyMask = "[key hidden]";

std::vector<std::string_view> Lines(std::string_view text) {
  // A final newline yields one more, empty line, and an empty text yields a single empty line, so
  // the result is never empty.
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

}  // namespace

MediationReplyKind ClassifyMediationReply(std::string_view text) {
  // The error words are tested first, so a reply holding both "Failed" and "No Data" counts as an
  // error.
  if (Has(text, "Failed") || Has(text, "Invalid")) return MediationReplyKind::Error;
  if (Has(text, "No Data")) return MediationReplyKind::NoData;
  return MediationReplyKind::Data;
}

std::optional<MediationIdsReply> ReadMediationIdsReply(std::string_view text, std::string* why) {
  auto fail = [why](std::string what) -> std::optional<MediationIdsReply> {
    if (why) *why = std::move(what);
    return std::nullopt;
  };
  std::vector<std::string_view> lines = Lines(text);
  if (lines.size() < 2) return fail("fewer than two lines");
  std::string problem;
  auto banners = Shared::JsonHelper::TryFromJson<BannerData>(lines[0], &problem);
  if (!banners) return fail("line 1: " + problem);
  auto ids = Shared::JsonHelper::TryFromJson<AdIdData>(lines[1], &problem);
  if (!ids) return fail("line 2: " + problem);
  // One bad timer rejects the whole reply, so the caller never receives part of it.
  for (const BannerData& b : *banners)
    if (!std::isfinite(b.AdTimer)) return fail("line 1: a timer is not a finite number");
  return MediationIdsReply{std::move(*banners), std::move(*ids)};
}

std::string HideMediationKeys(std::string_view text) {
  // A scan of the text rather than a parse: an error reply need not be whole JSON.
  constexpr std::string_view kMember = "\"AdKey\"";
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (size_t at = text.find(kMember); at != std::string_view::npos; at = text.find(kMember, pos)) {
    size_t i = at + kMember.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i < text.size() && text[i] == ':') ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    // The member has no string value here, such as null or a cut-off text. What was passed over is
    // copied unchanged, and the search goes on from there.
    if (i >= text.size() || text[i] != '"') {
      out.append(text.substr(pos, i - pos));
      pos = i;
      continue;
    }
    size_t valueStart = i + 1, j = valueStart;
    while (j < text.size() && text[j] != '"' && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
    // A backslash steps over two characters, which can carry j past the end when the text breaks
    // off after it.
    j = std::min(j, text.size());
    // Copying stops just after the opening quote and resumes at the closing one, so "AdKey": "abc"
    // becomes "AdKey": "[key hidden]". An empty value stays empty.
    out.append(text.substr(pos, valueStart - pos));
    if (j > valueStart) out.append(kKeyMask);
    pos = j;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace TolvarInteractive::Vantrel
