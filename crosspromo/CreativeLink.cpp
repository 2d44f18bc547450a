/*
 * Turns a link sent by the server into a local file path or a download address. CheckCreativeLink
 * judges the text alone, without looking at the disk. CreativeLocalPath runs that check first,
 * then resolves the path on disk and compares it with the project's folder. CreativeDownloadUrl
 * does no checking, so its caller must have had the link accepted before.
 */
#include "crosspromo/CreativeLink.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/ServerUrl.h"

namespace TolvarInteractive::TolvarAds {

namespace fs = std::filesystem;

namespace {

// The casts to unsigned char matter: std::tolower is undefined for a negative char, which a UTF-8
// byte can be.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "SavedGame.json", "savedgame.JSON.bak", "SavedGame.json.tmp-x1Y2z3" all name the save file.
bool IsGameOwnName(std::string_view element) {
  for (std::string_view own : kGameOwnFileNames) {
    // A matching prefix is not enough: "prefs.jsonx" goes on to the next test and passes, while
    // "prefs.json" and "prefs.json.bak" are caught there.
    if (element.size() < own.size() || !SameLetters(element.substr(0, own.size()), own)) continue;
    if (element.size() == own.size() || element[own.size()] == '.') return true;
  }
  return false;
}

}  // namespace

std::string CheckCreativeLink(std::string_view link, int32_t project) {
  if (link.empty()) return "the link is empty";
  if (link.size() > kMaxCreativeLinkBytes) return "the link is longer than 255 bytes";
  if (link.front() == '/') return "the link is not relative";
  for (unsigned char c : link) {
    if (c < 0x20 || c == 0x7f) return "the link holds a control character";
    if (c == '\\') return "the link holds a backslash";
    if (c == '%') return "the link holds a '%'";
  }
  size_t elements = 0;
  // Running while start <= size gives a trailing slash its empty last element, so "12/" is
  // refused. For "12/a.png" (8 bytes) start goes 0, 3, 9 and the loop ends with two elements.
  for (size_t start = 0; start <= link.size();) {
    const size_t end = std::min(link.find('/', start), link.size());
    const std::string_view part = link.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return "the link has an empty, '.' or '..' element";
    if (IsGameOwnName(part)) return "the link names one of the game's own files";
    ++elements;
    start = end + 1;
  }
  const std::string folder = std::to_string(project);
  // Comparing text rather than numbers refuses other spellings of the id, such as "012" or "+12"
  // for project 12.
  if (link.substr(0, link.find('/')) != folder || elements < 2)
    return "the link is not a file in the folder of project " + folder;
  return {};
}

std::optional<std::string> CreativeLocalPath(const std::string& dataFolder, int32_t project, std::string_view link,
                                             std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (std::string reason = CheckCreativeLink(link, project); !reason.empty()) return refuse(reason);
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(dataFolder), ec);
  if (ec) return refuse("the data folder cannot be resolved");
  // The project's folder as named, not where a link there leads: a folder "12" that is a
  // link to the data folder itself must not let "12/x" stand for "x".
  const fs::path folder = base / std::to_string(project);
  // weakly_canonical follows the links in the part that exists and appends the rest, so a file not
  // yet downloaded resolves too.
  const fs::path full = fs::weakly_canonical(base / fs::path(link), ec);
  if (ec) return refuse("the link's path cannot be resolved");
  // Element by element: "/data/12-old" must not pass for "/data/12".
  auto [b, f] = std::mismatch(folder.begin(), folder.end(), full.begin(), full.end());
  // A path that ends exactly at the folder is refused as well, since it names no file in it.
  if (b != folder.end() || f == full.end()) return refuse("the link leads out of the project's folder");
  return (base / fs::path(link)).string();
}

std::string CreativeDownloadUrl(std::string_view base, std::string_view link) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : link) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 15]);
    }
  }
  return Shared::JoinServerUrl(base, "/tolvarads/ads/" + encoded);
}

}  // namespace TolvarInteractive::TolvarAds
