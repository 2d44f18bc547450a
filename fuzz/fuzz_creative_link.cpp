// The check of a creative link from the product server: an input is the link. An accepted
// link must be one whose path stays inside the data folder and whose address carries only
// unreserved characters, slashes and percent escapes.
#include <filesystem>

#include "FuzzSupport.h"
#include "crosspromo/CreativeLink.h"

using namespace TolvarInteractive::TolvarAds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view link = fuzz::Bytes(data, size);
  const std::string folder = fuzz::Scratch::Get().data();
  const bool formOk = CheckCreativeLink(link).empty();
  std::string why;
  const auto path = CreativeLocalPath(folder, link, &why);
  if (path && !formOk) fuzz::Scratch::Fail("a path for a link whose form was refused");
  if (!path && why.empty()) fuzz::Scratch::Fail("a refusal without a reason");
  if (!path) return 0;
  if (link.find("..") != std::string_view::npos && (link == ".." || link.find("/../") != std::string_view::npos ||
                                                    link.rfind("../", 0) == 0 || link.ends_with("/..")))
    fuzz::Scratch::Fail("a '..' element was accepted");
  const auto base = std::filesystem::weakly_canonical(folder);
  const auto full = std::filesystem::weakly_canonical(*path);
  if (full.string().rfind(base.string() + "/", 0) != 0) fuzz::Scratch::Fail("an accepted link leads out of the folder");
  const std::string url = CreativeDownloadUrl("http://127.0.0.1:1", link);
  for (char c : url.substr(std::string("http://127.0.0.1:1/tolvarads/ads/").size())) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' ||
                    c == '/' || c == '%';
    if (!ok) fuzz::Scratch::Fail("an unescaped character in the address");
  }
  return 0;
}
