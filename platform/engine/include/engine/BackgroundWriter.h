// One writer thread for whole-file writes that must not stall a frame (two fsyncs can
// take milliseconds). The caller makes the bytes; the writer performs Files::WriteAtomic,
// so the file on disk is always a complete earlier or later version. A queued write that
// has not started is replaced by a newer one of the same path: the newest wins.
// Folder removals share the queue: they run in the order given relative to the writes
// of the paths they take, so a write queued after a removal lands after it.
//
// Failures are logged on the caller's thread, at the next Submit, Flush or frame (the log
// is not the writer thread's), after the caller's own words for the file when it gave them.
// The process reset and the world's end drain the queue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::BackgroundWriter {

// Queues `bytes` for `path`, replacing a queued write of the same path that has not started.
// A failure is logged as `failurePrefix` followed by the reason.
void Submit(std::string path, std::string bytes, std::string failurePrefix = {});
// Tells, from the name of an entry directly inside a folder, whether a removal takes it.
// Called on any thread, so it must only look at the name (and what it holds by value).
using FolderSelector = std::function<bool(std::string_view name)>;

// Queues the removal, with their contents, of the real folders directly inside `folder`
// whose names `selects` takes; the listing is part of the job, so neither runs on the
// caller's thread. A link there is never taken, whatever its name; links found inside a
// taken folder go as links, their targets never entered; files are never taken. A failure
// is logged as `failurePrefix` followed by the folder and the reason.
void RemoveFolders(std::string folder, FolderSelector selects, std::string failurePrefix = {});

// Returns once every queued write is on disk (writing what is left on the calling thread),
// then logs the failures so far.
void Flush();
// Returns once no write of `path`, and no removal that takes it, is queued or under way.
// Files::ReadAll, Exists and Delete call it, so a read after a Submit sees the newest bytes
// and a check after a RemoveFolders sees the folder gone. A path no queued job touches
// returns at once.
void Settle(const std::string& path);

// Logs the failures so far (each frame does).
void ReportFailures();

// For tests: a held writer thread starts no job (Flush and Settle still perform them).
void Hold(bool held);
struct Stats {
  std::uint64_t submitted = 0;
  std::uint64_t written = 0;   // writes performed (successful or not)
  std::uint64_t replaced = 0;  // queued writes that a newer one replaced before they started
  std::uint64_t failed = 0;     // writes and folder removals that failed
  std::uint64_t removals = 0;   // RemoveFolders jobs performed
  std::uint64_t foldersRemoved = 0;
};
Stats GetStats();

}  // namespace engine::BackgroundWriter
