/*
 * Parses addresses with libcurl's URL functions and decides by scheme and host whether one may be
 * fetched. CheckAddress and OriginOf each parse the address anew and read its pieces through Part,
 * where a missing piece comes back empty. Nothing here looks up a name or opens a connection.
 */
#include "UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace web {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
// Strings from curl_url_get belong to curl's allocator and must go back through curl_free.
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* raw = nullptr;
  if (curl_url_get(u, part, &raw, flags) != CURLUE_OK || !raw) return {};
  CurlString owned(raw);
  // The returned std::string is copied from `raw` before `owned` frees it.
  return raw;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  std::string h = Lower(std::string(host));
  if (h == "localhost" || h == "[::1]") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) != 1) return false;
  return (ntohl(v4.s_addr) >> 24) == 127;
}

std::string OriginOf(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return {};
  const std::string scheme = Lower(Part(u.get(), CURLUPART_SCHEME));
  const std::string host = Lower(Part(u.get(), CURLUPART_HOST));
  const std::string port = Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (scheme.empty() || host.empty()) return {};
  return scheme + "://" + host + ":" + port;
}

std::string CheckAddress(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return "out of memory reading the address";
  // Unknown schemes parse too, so that the refusal can name them.
  CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) return std::string("malformed address: ") + curl_url_strerror(rc);
  std::string scheme = Lower(Part(u.get(), CURLUPART_SCHEME));
  if (scheme == "https") return {};
  if (scheme == "http") {
    // The host is not lowered here, since IsLoopbackHost does that itself.
    std::string host = Part(u.get(), CURLUPART_HOST);
    if (IsLoopbackHost(host)) return {};
    return "plain http refused for host '" + host + "': only https, or http to a loopback host";
  }
  return "scheme '" + scheme + "' refused: only https, or http to a loopback host";
}

}  // namespace web
