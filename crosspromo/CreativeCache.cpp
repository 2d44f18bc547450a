/*
 * Judges cached creatives by file age and project folders by the number in their name, and hands
 * the removal of unwanted folders to the background writer.
 */
#include "crosspromo/CreativeCache.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Time.h"

namespace TolvarInteractive::TolvarAds {

// Both times are in seconds, so a file created 7200 seconds ago gives 2.0; with no creation time
// there is no age.
std::optional<double> FileAgeHours(const std::string& path) {
  std::optional<double> created = engine::Files::CreationTime(path);
  if (!created) return std::nullopt;
  return (engine::Time::wallTime() - *created) / 3600.0;
}

std::optional<int32_t> ProjectFolderId(std::string_view name) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so one plus is dropped here: " +42 " gives 42,
  // while "++7", "12a" and a number too large for 32 bits give nothing.
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  if (name.empty() || name.front() == '+') return std::nullopt;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (ec != std::errc() || ptr != name.data() + name.size()) return std::nullopt;
  return value;
}

// A name that is no number is never stale, so other folders stay; with an empty `keep`, every
// numbered folder is stale.
bool IsStaleProjectFolder(std::string_view name, const std::vector<int32_t>& keep) {
  const std::optional<int32_t> id = ProjectFolderId(name);
  return id && std::find(keep.begin(), keep.end(), *id) == keep.end();
}

void RemoveStaleProjectFolders(const std::string& dataFolder, std::vector<int32_t> keep) {
  // The predicate owns its list, so it does not depend on this call's parameters still existing
  // when it runs.
  engine::BackgroundWriter::RemoveFolders(
      dataFolder, [keep = std::move(keep)](std::string_view name) { return IsStaleProjectFolder(name, keep); },
      "TolvarAds: stale creatives could not be removed: ");
}

}  // namespace TolvarInteractive::TolvarAds
