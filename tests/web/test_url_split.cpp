// The browser build's address reader must see the scheme, host and port libcurl sees (the
// native build's address rule rests on libcurl's reading), and refuse what it refuses.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "web/UrlSplit.h"

namespace {

// Checks web::SplitUrl against libcurl's own URL parser. CurlSplit reduces an address to
// CurlParts, or to nothing when libcurl refuses it. The first test needs both parsers to accept an
// address and then compares their parts; the second asks SplitUrl alone and expects a refusal with
// a reason.
struct CurlParts {
  std::string scheme, host, port;
};

std::optional<CurlParts> CurlSplit(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  // The flag admits schemes this libcurl build cannot transfer, so the ftp case does not hinge on
  // build options.
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
  auto part = [&](CURLUPart p) {
    char* raw = nullptr;
    std::string out;
    if (curl_url_get(u.get(), p, &raw, 0) == CURLUE_OK && raw) out = raw;
    curl_free(raw);
    return out;
  };
  return CurlParts{part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT)};
}

TEST(UrlSplit, SeesTheSchemeHostAndPortLibcurlSees) {
  const char* const urls[] = {
      "https://ads.example.com/a/b.png?x=1#y",
      "HTTP://127.0.0.1:8080/probe",
      "http://localhost/",
      "http://[::1]:9000/x",
      "http://user:pw@127.0.0.1/",
      "http://127.0.0.1.example.com/",
      "http://evil.localhost/",
      "http://127.0.0.1@example.com/",
      "https://example.com",
      "http://example.com:443/",
      "ftp://127.0.0.1/file",
      "file:///etc/passwd",
  };
  for (const char* url : urls) {
    auto curl = CurlSplit(url);
    ASSERT_TRUE(curl) << url;
    std::string why;
    auto ours = web::SplitUrl(url, &why);
    ASSERT_TRUE(ours) << url << ": " << why;
    EXPECT_EQ(ours->scheme, curl->scheme) << url;
    if (ours->scheme != "file") {
      EXPECT_EQ(ours->host, curl->host) << url;
      EXPECT_EQ(ours->port, curl->port) << url;
    }
  }
}

TEST(UrlSplit, RefusesWhatIsNoAbsoluteAddress) {
  const char* const urls[] = {
      "",  "/relative/path", "example.com/x", "http://", "http:///x", "http://exa mple.com/",
      "http://[::1/", "http://127.0.0.1:80x/", "http://127.0.0.1:99999/", "1http://127.0.0.1/", "http:127.0.0.1/",
  };
  // Port 99999 is refused because ports end at 65535.
  for (const char* url : urls) {
    std::string why;
    EXPECT_FALSE(web::SplitUrl(url, &why)) << url;
    EXPECT_FALSE(why.empty()) << url;
  }
}

}  // namespace
