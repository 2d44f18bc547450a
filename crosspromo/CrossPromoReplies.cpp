/*
 * Parses the product server's text replies into records. A projects reply carries JSON for the ids
 * on its first line and for the promotion texts on its second; later lines are ignored. The first
 * line's keys are renamed before parsing, and the outcome is reported through the result's kind. A
 * links reply is parsed whole.
 */
#include "crosspromo/CrossPromoReplies.h"

#include "core/JsonHelper.h"

namespace TolvarInteractive::TolvarAds {

namespace {

// Every line feed ends a line; empty pieces count.
std::vector<std::string> SplitLines(std::string_view text) {
  // Holds at least one piece on return, which the use of lines[0] in ReadProjectsReply relies on:
  // "" gives one empty line, "a\n" gives "a" and "".
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // Continues behind the inserted text, so a `to` that contains `from` is not replaced again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

ProjectsReplyResult ReadProjectsReply(std::string_view text) {
  ProjectsReplyResult out;
  std::vector<std::string> lines = SplitLines(text);
  // The server names the ids "Id"; the record reads them as "Project".
  if (lines[0].find("Id") != std::string::npos) ReplaceAll(lines[0], "Id", "Project");
  // Tested before the line count, since this notice may come as a single line.
  if (text.find("No Promo Message Synced") != std::string_view::npos) {
    out.kind = ProjectsReplyKind::NoPromoMessage;
    return out;
  }
  if (lines.size() < 2) return out;
  auto ids = Shared::JsonHelper::TryFromJson<CrossPromoId>(lines[0]);
  auto texts = Shared::JsonHelper::TryFromJson<PromoText>(lines[1]);
  // Both lines must parse before anything is filled in; otherwise `kind` keeps its default, as
  // with too few lines.
  if (!ids || !texts) return out;
  out.kind = ProjectsReplyKind::Read;
  for (const CrossPromoId& id : *ids) out.reply.projects.push_back(id.Project);
  out.reply.promoTxt = std::move(*texts);
  return out;
}

std::vector<CrossPromoURL> ReadLinksReply(std::string_view text) {
  return Shared::JsonHelper::FromJson<CrossPromoURL>(text);
}

}  // namespace TolvarInteractive::TolvarAds
