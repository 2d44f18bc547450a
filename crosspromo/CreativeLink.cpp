/*
 * Maps a creative link to a local file path and to a download address. The path function runs the
 * form check itself, then resolves the result against the disk to see that it stays under the data
 * folder. The address function checks nothing and only encodes, so its caller must have had the
 * link checked before.
 */
#include "crosspromo/CreativeLink.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/ServerUrl.h"

namespace TolvarInteractive::TolvarAds {

namespace fs = std::filesystem;

std::string CheckCreativeLink(std::string_view link) {
  if (link.empty()) return "the link is empty";
  if (link.size() > kMaxCreativeLinkBytes) return "the link is longer than 255 bytes";
  if (link.front() == '/') return "the link is not relative";
  // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and refused
  // as control characters.
  for (unsigned char c : link) {
    if (c < 0x20 || c == 0x7f) return "the link holds a control character";
    if (c == '\\') return "the link holds a backslash";
    if (c == '%') return "the link holds a '%'";
  }
  // `<=` gives the piece after a trailing slash its turn: for "a/" the second round starts at 2,
  // the size, finds an empty part and refuses. For "a" the start moves to 2, past the size 1, and
  // the loop ends.
  for (size_t start = 0; start <= link.size();) {
    const size_t end = std::min(link.find('/', start), link.size());
    const std::string_view part = link.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return "the link has an empty, '.' or '..' element";
    start = end + 1;
  }
  return {};
}

std::optional<std::string> CreativeLocalPath(const std::string& dataFolder, std::string_view link, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (std::string reason = CheckCreativeLink(link); !reason.empty()) return refuse(reason);
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(dataFolder), ec);
  if (ec) return refuse("the data folder cannot be resolved");
  // weakly_canonical follows links in the part of the path that exists and only normalizes the
  // rest, so the file need not be there yet.
  const fs::path full = fs::weakly_canonical(base / fs::path(link), ec);
  if (ec) return refuse("the link's path cannot be resolved");
  // Element by element: "/data-old" must not pass for "/data".
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  // The base must be used up and something must remain after it, so a link that resolves to the
  // data folder itself is refused too.
  if (b != base.end() || f == full.end()) return refuse("the link leads out of the data folder");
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
      // High four bits, then low four: a space (0x20) becomes "%20". Text beyond ASCII is encoded
      // byte by byte.
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 15]);
    }
  }
  return Shared::JoinServerUrl(base, "/tolvarads/ads/" + encoded);
}

}  // namespace TolvarInteractive::TolvarAds
