// The scheme and host of an absolute address, read without a URL library (the browser
// build has no libcurl). Enough for the address rule: which scheme, which host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // as written; an IPv6 address keeps its brackets
  std::string port;    // digits as written; empty when the address names none
};

// Nothing when `url` is not an absolute address (`error` says why).
std::optional<UrlParts> SplitUrl(std::string_view url, std::string* error);

}  // namespace web
