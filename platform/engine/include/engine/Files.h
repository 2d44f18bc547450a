// Whole-file reads with a size bound, and safe writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

inline constexpr std::size_t kMiB = 1024 * 1024;
// Bounds for whole-file reads, by kind of file. Designer data (scenes, templates,
// settings assets, preferences) is text written by people: 16 MiB is far above any of it.
inline constexpr std::size_t kDataFileLimit = 16 * kMiB;
// Pictures and sounds, decoded whole in memory.
inline constexpr std::size_t kMediaFileLimit = 64 * kMiB;

// Reads the whole of a regular file of at most `maxBytes`. Anything else (missing,
// a FIFO, a device, a folder, too large) gives nullopt and, when asked, the reason in
// `error`. Never blocks on a FIFO and never reads more than the bound. A write to the
// same path still waiting in the background writer lands before the read.
std::optional<std::string> ReadAll(const std::string& path, std::size_t maxBytes = kDataFileLimit,
                                   std::string* error = nullptr);

// Writes a temporary file with a fresh name beside `path` (created exclusively, never
// through a link), flushes it to disk and renames it over `path`, so a crash leaves
// either the old or the new content. False (old file intact) on failure: the reason
// goes to `error` when given, else to the log as a warning. Queued background writes of
// the same path land first.
bool WriteAtomic(const std::string& path, std::string_view content, std::string* error = nullptr);

// True for the names WriteAtomic gives its temporary files ("<name>.tmp-XXXXXX").
bool IsTemporaryName(std::string_view fileName);
// Removes the temporary files a crash left in `folder` (regular files with such names,
// at its top level only). Returns how many went.
int RemoveLeftoverTemporaries(const std::string& folder);

// These see queued background writes of `path` as done.
bool Exists(const std::string& path);
bool Delete(const std::string& path);
bool IsRegularFile(const std::string& path);  // not through a link
// Renames `from` to `to` (replacing it), after pending background writes of both.
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

// When the file at `path` (not through a link) was created, in seconds since 1970: its
// birth time where the file system keeps one, else its last modification. Nothing when
// there is no such file.
std::optional<double> CreationTime(const std::string& path);

bool MakeDirs(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);

}  // namespace engine::Files
