// One writer thread for whole-file writes that must not stall a frame (two fsyncs can
// take milliseconds). The caller makes the bytes; the writer performs Files::WriteAtomic,
// so the file on disk is always a complete earlier or later version. A queued write that
// has not started is replaced by a newer one of the same path: the newest wins.
//
// Failures are logged on the caller's thread, at the next Submit, Flush or frame (the log
// is not the writer thread's), after the caller's own words for the file when it gave them.
// The process reset and the world's end drain the queue.
#pragma once

#include <cstdint>
#include <string>

namespace engine::BackgroundWriter {

// Queues `bytes` for `path`, replacing a queued write of the same path that has not started.
// A failure is logged as `failurePrefix` followed by the reason.
void Submit(std::string path, std::string bytes, std::string failurePrefix = {});
// Returns once every queued write is on disk (writing what is left on the calling thread),
// then logs the failures so far.
void Flush();
// Returns once no write of `path` is queued or under way. Files::ReadAll, Exists and
// Delete call it, so a read after a Submit sees the newest bytes.
void Settle(const std::string& path);

// Logs the failures so far (each frame does).
void ReportFailures();

// For tests: a held writer thread starts no write (Flush and Settle still write).
void Hold(bool held);
struct Stats {
  std::uint64_t submitted = 0;
  std::uint64_t written = 0;   // writes performed (successful or not)
  std::uint64_t replaced = 0;  // queued writes that a newer one replaced before they started
  std::uint64_t failed = 0;
};
Stats GetStats();

}  // namespace engine::BackgroundWriter
