// Maps the link part of "/tolvarads/ads/<link>" to a file inside the creatives folder, or to
// nothing when the link could reach outside it (dot-dot, absolute, backslash, NUL, symlinks).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace productserver {

// `link` is the path as decoded by the HTTP layer; `root` the creatives folder.
std::optional<std::filesystem::path> ResolveCreative(const std::filesystem::path& root, std::string_view link);

} // namespace productserver
