#include "engine/BackgroundWriter.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "AtomicWrite.h"
#include "DurableStore.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine::BackgroundWriter {

namespace {

namespace fs = std::filesystem;

struct Job {
  std::uint64_t id = 0;
  std::string path;  // the file written, or the folder a removal looks in
  std::string bytes;
  std::string failurePrefix;
  std::shared_ptr<const FolderSelector> selects;  // set for a removal only

  bool IsRemoval() const { return selects != nullptr; }
};

// The name of the entry directly inside `folder` that `path` is or lies in; nothing for
// `folder` itself or a path outside it. Lexical: the game spells its paths from one root.
std::optional<std::string> FirstNameInside(std::string folder, const std::string& path) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const fs::path rel = fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  if (rel.empty()) return std::nullopt;
  const std::string first = rel.begin()->string();
  if (first.empty() || first == "." || first == "..") return std::nullopt;
  return first;
}

bool Takes(const Job& removal, const std::string& path) {
  const std::optional<std::string> name = FirstNameInside(removal.path, path);
  return name && (*removal.selects)(*name);
}

// Whether a job changes what a reader of `path` sees.
bool Touches(const Job& job, const std::string& path) {
  return job.IsRemoval() ? Takes(job, path) : job.path == path;
}

// Two jobs that must run in the order they were queued, never side by side.
bool Conflict(const Job& a, const Job& b) {
  if (a.IsRemoval() && b.IsRemoval()) return true;  // rare: no need to work out overlaps
  if (a.IsRemoval()) return Takes(a, b.path);
  if (b.IsRemoval()) return Takes(b, a.path);
  return a.path == b.path;
}

// Lists `folder` and removes what the job takes; one message per failure.
std::vector<std::string> RemoveNow(const Job& job, std::uint64_t& removed) {
  std::vector<std::string> failures;
  std::error_code ec;
  fs::directory_iterator it(job.path, ec), end;
  if (ec == std::errc::no_such_file_or_directory) return failures;  // nothing there to take
  std::vector<fs::path> taken;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status: a link is left alone, whatever its name and wherever it leads.
    if (!fs::is_directory(it->symlink_status(sec)) || sec) continue;
    if ((*job.selects)(it->path().filename().string())) taken.push_back(it->path());
  }
  if (ec) failures.push_back(job.failurePrefix + "Could not list " + job.path + ": " + ec.message());
  for (const fs::path& folder : taken) {
    std::error_code rec;
    // remove_all deletes links found inside as links; it never enters their targets.
    fs::remove_all(folder, rec);
    if (rec)
      failures.push_back(job.failurePrefix + "Could not remove " + folder.string() + ": " + rec.message());
    else
      ++removed;
  }
  if (!taken.empty()) DurableStore::AfterWrite(job.path);
  return failures;
}

class Writer {
 public:
  ~Writer() {
    {
      std::lock_guard lock(m_);
      stopping_ = true;
      // A held loop starts no jobs and so would never drain its queue; the join below would then
      // wait forever.
      held_ = false;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();  // the thread drains the queue first
  }

  void Submit(std::string path, std::string bytes, std::string failurePrefix) {
    {
      std::lock_guard lock(m_);
      ++stats_.submitted;
      // The newest wins only over a write with no removal of the path queued after it:
      // replacing that one would move the new bytes before the removal.
      auto last = std::find_if(queue_.rbegin(), queue_.rend(), [&](const Job& j) { return Touches(j, path); });
      if (last != queue_.rend() && !last->IsRemoval()) {
        last->bytes = std::move(bytes);
        last->failurePrefix = std::move(failurePrefix);
        ++stats_.replaced;
      } else {
        queue_.push_back({++lastId_, std::move(path), std::move(bytes), std::move(failurePrefix), nullptr});
      }
      StartThread();
    }
    cv_.notify_all();
    ReportFailures();
  }

  void RemoveFolders(std::string folder, FolderSelector selects, std::string failurePrefix) {
    {
      std::lock_guard lock(m_);
      queue_.push_back({++lastId_, std::move(folder), {}, std::move(failurePrefix),
                        std::make_shared<const FolderSelector>(std::move(selects))});
      StartThread();
    }
    cv_.notify_all();
    ReportFailures();
  }

  void Flush() {
    std::unique_lock lock(m_);
    for (;;) {
      auto it = FirstStartable();
      if (it != queue_.end()) {
        PerformNow(lock, it);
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
      auto target = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return Touches(j, path); });
      if (target == queue_.end()) {
        if (std::none_of(busy_.begin(), busy_.end(), [&](const Job& j) { return Touches(j, path); })) return;
        cv_.wait(lock);
        continue;
      }
      // What has to go before it goes first.
      for (auto before = EarlierConflict(target); before != queue_.end(); before = EarlierConflict(target))
        target = before;
      if (BusyConflict(*target)) {
        cv_.wait(lock);
        continue;
      }
      PerformNow(lock, target);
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

  void StartThread() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }

  void Loop() {
    std::unique_lock lock(m_);
    for (;;) {
      auto it = held_ ? queue_.end() : FirstStartable();
      if (it != queue_.end()) {
        PerformNow(lock, it);
        continue;
      }
      if (stopping_ && queue_.empty()) return;
      cv_.wait(lock);
    }
  }

  // Takes the job out of the queue and performs it with the lock released. It stays busy
  // meanwhile, so no job that must follow it can overtake it.
  void PerformNow(std::unique_lock<std::mutex>& lock, Queue::iterator it) {
    Job job = std::move(*it);
    queue_.erase(it);
    busy_.push_back({job.id, job.path, {}, {}, job.selects});
    lock.unlock();
    std::vector<std::string> failures;
    std::uint64_t removed = 0;
    if (job.IsRemoval()) {
      failures = RemoveNow(job, removed);
    } else {
      std::string error;
      if (!Files::detail::WriteAtomicNow(job.path, job.bytes, &error)) failures.push_back(job.failurePrefix + error);
    }
    lock.lock();
    busy_.erase(std::find_if(busy_.begin(), busy_.end(), [&](const Job& j) { return j.id == job.id; }));
    if (job.IsRemoval()) {
      ++stats_.removals;
      stats_.foldersRemoved += removed;
    } else {
      ++stats_.written;
    }
    stats_.failed += failures.size();
    for (auto& f : failures) failures_.push_back(std::move(f));
    cv_.notify_all();
  }

  bool BusyConflict(const Job& job) const {
    return std::any_of(busy_.begin(), busy_.end(), [&](const Job& b) { return Conflict(b, job); });
  }
  Queue::iterator EarlierConflict(Queue::iterator it) {
    auto found = std::find_if(queue_.begin(), it, [&](const Job& j) { return Conflict(j, *it); });
    return found == it ? queue_.end() : found;
  }
  Queue::iterator FirstStartable() {
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
      if (!BusyConflict(*it) && EarlierConflict(it) == queue_.end()) return it;
    return queue_.end();
  }

  std::mutex m_;
  std::condition_variable cv_;
  Queue queue_;  // in the order first submitted
  Queue busy_;   // jobs under way right now, without their bytes
  std::vector<std::string> failures_;
  Stats stats_;
  std::uint64_t lastId_ = 0;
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
void RemoveFolders(std::string folder, FolderSelector selects, std::string failurePrefix) {
  W().RemoveFolders(std::move(folder), std::move(selects), std::move(failurePrefix));
}
void Settle(const std::string& path) { W().Settle(path); }
void Hold(bool held) { W().Hold(held); }
Stats GetStats() { return W().GetStats(); }

}  // namespace engine::BackgroundWriter
