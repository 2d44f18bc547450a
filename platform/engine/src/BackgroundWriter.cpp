#include "engine/BackgroundWriter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "AtomicWrite.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine::BackgroundWriter {

namespace {

struct Job {
  std::string path;
  std::string bytes;
  std::string failurePrefix;
};

class Writer {
 public:
  ~Writer() {
    {
      std::lock_guard lock(m_);
      stopping_ = true;
      held_ = false;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();  // the thread drains the queue first
  }

  void Submit(std::string path, std::string bytes, std::string failurePrefix) {
    {
      std::lock_guard lock(m_);
      ++stats_.submitted;
      auto it = FindQueued(path);
      if (it != queue_.end()) {
        it->bytes = std::move(bytes);
        it->failurePrefix = std::move(failurePrefix);
        ++stats_.replaced;
      } else {
        queue_.push_back({std::move(path), std::move(bytes), std::move(failurePrefix)});
      }
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    cv_.notify_all();
    ReportFailures();
  }

  void Flush() {
    std::unique_lock lock(m_);
    for (;;) {
      auto it = FirstStartable();
      if (it != queue_.end()) {
        WriteNow(lock, it);
      } else if (queue_.empty() && busy_.empty()) {
        break;
      } else {
        cv_.wait(lock);
      }
    }
    lock.unlock();
    ReportFailures();
  }

  void Settle(const std::string& path) {
    std::unique_lock lock(m_);
    if (queue_.empty() && busy_.empty()) return;  // the usual case: one lock, nothing to do
    for (;;) {
      if (IsBusy(path)) {
        cv_.wait(lock);
        continue;
      }
      auto it = FindQueued(path);
      if (it == queue_.end()) return;
      WriteNow(lock, it);
    }
  }

  void Hold(bool held) {
    {
      std::lock_guard lock(m_);
      held_ = held;
    }
    cv_.notify_all();
  }

  void ReportFailures() {
    std::vector<std::string> failures;
    {
      std::lock_guard lock(m_);
      if (failures_.empty()) return;
      failures.swap(failures_);
    }
    for (auto& f : failures) Log::Warning(f);
  }

  Stats GetStats() {
    std::lock_guard lock(m_);
    return stats_;
  }

  void ResetStats() {
    std::lock_guard lock(m_);
    stats_ = {};
  }

 private:
  using Queue = std::vector<Job>;

  void Loop() {
    std::unique_lock lock(m_);
    for (;;) {
      auto it = held_ ? queue_.end() : FirstStartable();
      if (it != queue_.end()) {
        WriteNow(lock, it);
        continue;
      }
      if (stopping_ && queue_.empty()) return;
      cv_.wait(lock);
    }
  }

  // Takes the job out of the queue and writes it with the lock released. The path stays
  // busy meanwhile, so no second write of it can overtake this one.
  void WriteNow(std::unique_lock<std::mutex>& lock, Queue::iterator it) {
    Job job = std::move(*it);
    queue_.erase(it);
    busy_.push_back(job.path);
    lock.unlock();
    std::string error;
    bool ok = Files::detail::WriteAtomicNow(job.path, job.bytes, &error);
    lock.lock();
    busy_.erase(std::find(busy_.begin(), busy_.end(), job.path));
    ++stats_.written;
    if (!ok) {
      ++stats_.failed;
      failures_.push_back(job.failurePrefix + error);
    }
    cv_.notify_all();
  }

  Queue::iterator FindQueued(const std::string& path) {
    return std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
  }
  Queue::iterator FirstStartable() {
    return std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return !IsBusy(j.path); });
  }
  bool IsBusy(const std::string& path) const { return std::find(busy_.begin(), busy_.end(), path) != busy_.end(); }

  std::mutex m_;
  std::condition_variable cv_;
  Queue queue_;                    // in the order first submitted
  std::vector<std::string> busy_;  // paths being written right now
  std::vector<std::string> failures_;
  Stats stats_;
  bool held_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Writer& W() {
  static Writer w;
  return w;
}

// Every test starts as a fresh process: nothing of an earlier world is still on its way.
ENGINE_ON_PROCESS_RESET([] {
  W().Hold(false);
  W().Flush();
  W().ResetStats();
});

}  // namespace

void Submit(std::string path, std::string bytes, std::string failurePrefix) {
  W().Submit(std::move(path), std::move(bytes), std::move(failurePrefix));
}
void ReportFailures() { W().ReportFailures(); }
void Flush() { W().Flush(); }
void Settle(const std::string& path) { W().Settle(path); }
void Hold(bool held) { W().Hold(held); }
Stats GetStats() { return W().GetStats(); }

}  // namespace engine::BackgroundWriter
