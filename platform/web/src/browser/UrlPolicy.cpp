// The address rule of the native build, on our own address reader.
#include "../UrlPolicy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "web/UrlSplit.h"

namespace web {

bool IsLoopbackHost(std::string_view host) {
  std::string h(host);
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (h == "localhost" || h == "[::1]") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) != 1) return false;
  return (ntohl(v4.s_addr) >> 24) == 127;
}

std::string OriginOf(const std::string& url) {
  auto parts = SplitUrl(url, nullptr);
  if (!parts || parts->host.empty()) return {};
  std::string host = parts->host;
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "0443" becomes "443", so both spellings compare equal; the last digit is kept.
  std::string port = parts->port;
  while (port.size() > 1 && port[0] == '0') port.erase(0, 1);
  // An omitted port equals the default one; other schemes without a port have no origin.
  if (port.empty()) port = parts->scheme == "https" ? "443" : parts->scheme == "http" ? "80" : "";
  if (port.empty()) return {};
  return parts->scheme + "://" + host + ":" + port;
}

// Returns the reason for refusal, or an empty string when the address is allowed.
std::string CheckAddress(const std::string& url) {
  std::string why;
  auto parts = SplitUrl(url, &why);
  if (!parts) return "malformed address: " + why;
  if (parts->scheme == "https") return {};
  if (parts->scheme == "http") {
    if (IsLoopbackHost(parts->host)) return {};
    return "plain http refused for host '" + parts->host + "': only https, or http to a loopback host";
  }
  return "scheme '" + parts->scheme + "' refused: only https, or http to a loopback host";
}

}  // namespace web
