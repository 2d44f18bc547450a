// Appends the journal's batches from a thread of its own, so no frame waits on the disk.
// Batches are appended in the order they were handed over, none dropped; the journal's
// warnings are kept until the frame thread logs them (the log is the frame thread's).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JournalFile.h"

namespace analytics {

class JournalWriter {
 public:
  explicit JournalWriter(JournalFile file);
  ~JournalWriter();  // drains what is queued, then stops
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  void Submit(std::string lines);
  // Returns once every batch handed over is appended (appending what is left on the calling
  // thread), then logs the warnings so far.
  void Drain();
  // Logs the warnings so far (call on the frame thread).
  void ReportFailures();
  const std::string& path() const { return file_.path(); }

  // For tests: a held worker starts no append (Drain still appends); AwaitIdle returns once
  // the worker has nothing queued or under way, without logging.
  void Hold(bool held);
  void AwaitIdle();

 private:
  bool AppendNext();  // pops and appends one batch under writeMutex_; false when none
  void Run();

  JournalFile file_;
  std::mutex writeMutex_;  // whoever pops a batch appends it before the next is popped
  std::mutex mutex_;       // guards the members below
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  std::vector<std::string> warnings_;
  bool held_ = false, stopping_ = false, busy_ = false;
  std::thread thread_;
};

}  // namespace analytics
