/*
 * Splits an address into scheme, host and port by hand, in one pass from left to right. The first
 * rule broken ends the split with a short reason; the path, query and any user name are checked
 * for blanks but not returned.
 */
#include "web/UrlSplit.h"

#include <cctype>

namespace web {

namespace {
bool SchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }
}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url, std::string* error) {
  // `error` may be null, and it is left untouched on success.
  auto fail = [&](const char* why) -> std::optional<UrlParts> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return fail("a blank or control character");
  const size_t colon = url.find(':');
  // A colon at 0 or none at all is ruled out first, so url[0] exists when it is read.
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return fail("no scheme");
  UrlParts parts;
  for (char c : url.substr(0, colon)) {
    if (!SchemeChar(c)) return fail("no scheme");
    parts.scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") {
    if (parts.scheme == "http" || parts.scheme == "https") return fail("no host");
    return parts;  // mailto:, data: ... are refused by their scheme
  }
  // The count is relative to position 2: in "//host/path" the slash is at 6, giving 4 characters.
  // With no delimiter the huge count is clamped to the end.
  std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // Everything up to the last '@' is user information, so "a@b@host" leaves "host".
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view port;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return fail("an unclosed IPv6 address");
    // The brackets stay part of the host.
    parts.host = std::string(authority.substr(0, close + 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after[0] != ':') return fail("text after an IPv6 address");
    if (!after.empty()) port = after.substr(1);
  } else {
    // Only the first colon splits, so a second one lands in the port and fails the digit check.
    const size_t pc = authority.find(':');
    parts.host = std::string(authority.substr(0, pc));
    if (pc != std::string_view::npos) port = authority.substr(pc + 1);
  }
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return fail("a port that is not a number");
  // The length test comes first, so stoul sees at most five digits and cannot overflow. An empty
  // port, as in "host:", passes.
  if (port.size() > 5 || (!port.empty() && std::stoul(std::string(port)) > 65535)) return fail("a port out of range");
  if (parts.host.empty() && parts.scheme != "file") return fail("no host");
  parts.port = std::string(port);
  return parts;
}

}  // namespace web
