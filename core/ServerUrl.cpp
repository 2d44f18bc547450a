#include "core/ServerUrl.h"

#include "core/SharedUtils.h"

namespace TolvarInteractive::Shared {

namespace {

// The host of an absolute http(s) address: what lies between "://" (and any user part)
// and the port, path, query or fragment. Brackets of an IPv6 literal are kept.
std::string HostOf(std::string_view rest) {
  size_t end = rest.find_first_of("/?#\\");
  std::string_view authority = rest.substr(0, end);
  // "http://127.0.0.1@example.com/" goes to example.com.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string_view::npos ? std::string() : std::string(authority.substr(0, close + 1));
  }
  return std::string(authority.substr(0, authority.find(':')));
}

}  // namespace

std::string JoinServerUrl(std::string_view base, std::string_view path) {
  std::string out(base);
  while (!out.empty() && out.back() == '/') out.pop_back();
  if (!path.empty() && path.front() != '/') out += '/';
  out += path;
  return out;
}

bool MayCarrySignature(std::string_view url) {
  std::string lower = SharedUtils::LowerAscii(url);
  constexpr std::string_view kHttps = "https://", kHttp = "http://";
  if (lower.starts_with(kHttps)) return !HostOf(std::string_view(lower).substr(kHttps.size())).empty();
  if (!lower.starts_with(kHttp)) return false;
  std::string host = HostOf(std::string_view(lower).substr(kHttp.size()));
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace TolvarInteractive::Shared
