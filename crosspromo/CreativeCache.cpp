/*
 * Ages cached files and clears out project folders that are no longer wanted. The cleanup walks
 * the data folder once, reads each real folder's name as a project id, and deletes those whose id
 * is not in the keep list. File system errors are not thrown; they end the walk or leave a folder
 * uncounted.
 */
#include "crosspromo/CreativeCache.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/Files.h"
#include "engine/Time.h"

namespace TolvarInteractive::TolvarAds {

namespace fs = std::filesystem;

std::optional<double> FileAgeHours(const std::string& path) {
  std::optional<double> created = engine::Files::CreationTime(path);
  if (!created) return std::nullopt;
  // Seconds to hours, so 7200 s gives 2.0. The result is negative when the file's time lies ahead
  // of the clock.
  return (engine::Time::wallTime() - *created) / 3600.0;
}

std::optional<int32_t> ProjectFolderId(std::string_view name) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  // from_chars accepts a leading minus but no plus, so one plus is stripped first.
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  if (name.empty() || name.front() == '+') return std::nullopt;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The whole name must be used up: "12abc" stops at 'a' and is refused, and "3000000000" is out
  // of range.
  if (ec != std::errc() || ptr != name.data() + name.size()) return std::nullopt;
  return value;
}

int RemoveStaleProjectFolders(const std::string& dataFolder, const std::vector<int32_t>& keep) {
  std::error_code ec;
  fs::directory_iterator it(dataFolder, ec), end;
  // Gathered first and deleted after the walk, so the directory does not change under its
  // iterator.
  std::vector<fs::path> stale;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status: a link that looks like a project folder is left alone, wherever it leads.
    if (!fs::is_directory(it->symlink_status(sec)) || sec) continue;
    const auto id = ProjectFolderId(it->path().filename().string());
    // Ids are compared as numbers, so a folder named "+34" is kept when 34 is. With an empty
    // `keep`, every folder named as an id goes.
    if (!id || std::find(keep.begin(), keep.end(), *id) != keep.end()) continue;
    stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& folder : stale) {
    std::error_code rec;
    // remove_all deletes links found inside as links; it never enters their targets.
    fs::remove_all(folder, rec);
    if (!rec) ++removed;
  }
  return removed;
}

}  // namespace TolvarInteractive::TolvarAds
