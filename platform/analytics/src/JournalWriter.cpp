/*
 * Moves batches from a queue to the journal file on a worker thread, while Drain lets the caller
 * empty the same queue itself. Both go through AppendNext, whose writeMutex_ spans the pop and the
 * append, so batches stay in order whichever thread writes them.
 */
#include "JournalWriter.h"

#include "engine/Log.h"

namespace analytics {

JournalWriter::JournalWriter(JournalFile file) : file_(std::move(file)), thread_([this] { Run(); }) {}

// Draining comes first because a stopping worker leaves without looking at the queue.
JournalWriter::~JournalWriter() {
  Drain();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void JournalWriter::Submit(std::string lines) {
  if (lines.empty()) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(lines));
  }
  changed_.notify_all();
}

// Takes writeMutex_ before mutex_, and releases mutex_ during the append so that Submit need not
// wait for the disk.
bool JournalWriter::AppendNext() {
  std::lock_guard write(writeMutex_);
  std::string lines;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    lines = std::move(queue_.front());
    queue_.pop_front();
  }
  std::vector<std::string> said;
  file_.Append(lines, said);
  std::lock_guard lock(mutex_);
  for (auto& s : said) warnings_.push_back(std::move(s));
  return true;
}

void JournalWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
    if (stopping_) return;
    // Set before unlocking, so AwaitIdle cannot take a just-emptied queue for finished work.
    busy_ = true;
    lock.unlock();
    AppendNext();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void JournalWriter::Drain() {
  while (AppendNext()) {
  }
  // The worker may still be finishing the batch it popped before this call.
  std::lock_guard write(writeMutex_);
  ReportFailures();
}

void JournalWriter::ReportFailures() {
  std::vector<std::string> said;
  {
    std::lock_guard lock(mutex_);
    said.swap(warnings_);
  }
  for (const auto& s : said) engine::Log::Warning(s);
}

void JournalWriter::Hold(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  changed_.notify_all();
}

void JournalWriter::AwaitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_ && (queue_.empty() || held_); });
}

}  // namespace analytics
