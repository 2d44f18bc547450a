// The browser build's reading of an address (from a server reply or a redirect): an input
// is the address. An accepted one has a scheme of scheme characters in lower case and a
// host with nothing of the path, query, fragment or user part in it.
#include <cctype>

#include "FuzzSupport.h"
#include "web/UrlSplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view url = fuzz::Bytes(data, size);
  std::string why;
  const auto parts = web::SplitUrl(url, &why);
  if (!parts) {
    if (why.empty()) fuzz::Scratch::Fail("a refusal without a reason");
    return 0;
  }
  if (parts->scheme.empty()) fuzz::Scratch::Fail("an accepted address without a scheme");
  for (char c : parts->scheme) {
    const bool ok = std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                    c == '+' || c == '-' || c == '.';
    if (!ok) fuzz::Scratch::Fail("a scheme character outside the scheme's set");
  }
  if (parts->host.find_first_of("/?#@ ") != std::string::npos) fuzz::Scratch::Fail("a host with a path, query or user part");
  if (!parts->host.empty() && parts->host[0] == '[' && parts->host.back() != ']')
    fuzz::Scratch::Fail("an IPv6 host without its closing bracket");
  if ((parts->scheme == "http" || parts->scheme == "https") && parts->host.empty())
    fuzz::Scratch::Fail("a web address without a host");
  return 0;
}
