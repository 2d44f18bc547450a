// The creative cache in the persistent data folder: how old a cached file is, and the
// removal of the folders of projects that are no longer promoted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TolvarInteractive::TolvarAds {

// Hours since the file was created (by the file system's birth time, else its modification
// time), measured on the world's wall clock; nothing when there is no such file.
std::optional<double> FileAgeHours(const std::string& path);

// A folder name that reads as a 32-bit signed integer: white space around it and a sign
// allowed ("12", " -7 ", "+34"); nothing for anything else.
std::optional<int32_t> ProjectFolderId(std::string_view name);

// Deletes, with their contents, the real folders directly inside `dataFolder` whose names
// are project ids not in `keep`. Symbolic links and files are never touched, and nothing
// outside the folder is. Returns how many folders went.
int RemoveStaleProjectFolders(const std::string& dataFolder, const std::vector<int32_t>& keep);

}  // namespace TolvarInteractive::TolvarAds
