#include "CreativePath.h"

#include <algorithm>
#include <system_error>

namespace productserver {

namespace fs = std::filesystem;

std::optional<fs::path> ResolveCreative(const fs::path& root, std::string_view link) {
  // Links are plain relative paths; anything that needs these characters is not one of ours.
  // A '%' left after decoding means the client encoded twice, which no real client does.
  if (link.empty() || link.front() == '/' || link.find_first_of(std::string_view("\\\0%:", 4)) != link.npos)
    return std::nullopt;
  for (size_t start = 0; start <= link.size();) {
    const size_t end = std::min(link.find('/', start), link.size());
    const auto part = link.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const fs::path full = fs::weakly_canonical(base / fs::path(link), ec);
  if (ec) return std::nullopt;
  // Compare element by element: "/srv/ads-old" must not pass for "/srv/ads".
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  if (b != base.end() || f == full.end()) return std::nullopt;
  if (!fs::is_regular_file(full, ec)) return std::nullopt;
  return full;
}

} // namespace productserver
