// The check of a creative link from the product server: an input is the link, for the
// creatives of project 12. An accepted link must be one whose path stays inside the
// project's folder, names none of the game's own files, and whose address carries only
// unreserved characters, slashes and percent escapes.
#include <cctype>
#include <filesystem>

#include "FuzzSupport.h"
#include "crosspromo/CreativeLink.h"

using namespace TolvarInteractive::TolvarAds;

namespace {
constexpr int32_t kProject = 12;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view link = fuzz::Bytes(data, size);
  const std::string folder = fuzz::Scratch::Get().data();
  const bool formOk = CheckCreativeLink(link, kProject).empty();
  std::string why;
  const auto path = CreativeLocalPath(folder, kProject, link, &why);
  if (path && !formOk) fuzz::Scratch::Fail("a path for a link whose form was refused");
  if (!path && why.empty()) fuzz::Scratch::Fail("a refusal without a reason");
  if (!path) return 0;
  if (link.find("..") != std::string_view::npos && (link == ".." || link.find("/../") != std::string_view::npos ||
                                                    link.rfind("../", 0) == 0 || link.ends_with("/..")))
    fuzz::Scratch::Fail("a '..' element was accepted");
  const auto base = std::filesystem::weakly_canonical(folder);
  const auto full = std::filesystem::weakly_canonical(*path);
  if (full.string().rfind(base.string() + "/12/", 0) != 0)
    fuzz::Scratch::Fail("an accepted link leads out of the project's folder");
  // The game's names, letter case aside, alone or with a suffix after a '.'.
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  for (const auto& element : std::filesystem::path(std::string(link)))
    for (std::string_view own : kGameOwnFileNames) {
      const std::string name = lower(element.string()), mine = lower(std::string(own));
      if (name == mine || name.starts_with(mine + "."))
        fuzz::Scratch::Fail("an accepted link names a file of the game's own");
    }
  const std::string url = CreativeDownloadUrl("http://127.0.0.1:1", link);
  for (char c : url.substr(std::string("http://127.0.0.1:1/tolvarads/ads/").size())) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' ||
                    c == '/' || c == '%';
    if (!ok) fuzz::Scratch::Fail("an unescaped character in the address");
  }
  return 0;
}
