// Whole-file reads and safe writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

std::optional<std::string> ReadAll(const std::string& path);
// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`,
// so a crash leaves either the old or the new content. False (old file intact) on failure.
bool WriteAtomic(const std::string& path, std::string_view content);
bool Exists(const std::string& path);
bool Delete(const std::string& path);
bool MakeDirs(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);

}  // namespace engine::Files
