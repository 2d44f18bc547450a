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

// Whether a folder of that name belongs to a project not in `keep`.
bool IsStaleProjectFolder(std::string_view name, const std::vector<int32_t>& keep);

// Queues on the engine's background writer the deletion, with their contents, of the real
// folders directly inside `dataFolder` whose names are project ids not in `keep`: the
// listing and the deletion both happen there, off the frame. Symbolic links and files are
// never touched, and nothing outside the folder is. A failure is logged on a later frame.
void RemoveStaleProjectFolders(const std::string& dataFolder, std::vector<int32_t> keep);

}  // namespace TolvarInteractive::TolvarAds
