#include "DownloadFiles.h"

#include <algorithm>
#include <utility>

namespace web {
namespace {

constexpr std::size_t kWriteTaskBytes = 256 * 1024;
// Written buffers kept for the next pieces, so the frame neither allocates nor faults in
// fresh pages for them.
constexpr std::size_t kSpareBuffers = 8;

}  // namespace

DownloadFiles::DownloadFiles(std::function<void()> wake) : wake_(std::move(wake)) {
  thread_ = std::thread([this] { Run(); });
}

DownloadFiles::~DownloadFiles() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

std::uint64_t DownloadFiles::Open(std::string target, std::string folder,
                                  std::function<std::string(const std::string&)> check) {
  Task task;
  task.kind = Kind::Open;
  task.target = std::move(target);
  task.folder = std::move(folder);
  task.check = std::move(check);
  {
    std::lock_guard lock(m_);
    task.id = nextId_++;
    shared_[task.id] = Shared{};
  }
  const std::uint64_t id = task.id;
  Push(std::move(task));
  return id;
}

void DownloadFiles::Write(std::uint64_t id, const char* data, std::size_t n) {
  Task task;
  {
    std::lock_guard lock(m_);
    shared_[id].pending += n;
    // Pieces of one reply arrive a few KiB at a time: one write task takes many, up to a
    // size whose growth costs the frame little.
    if (!tasks_.empty() && tasks_.back().id == id && tasks_.back().kind == Kind::Write &&
        tasks_.back().bytes.size() + n <= kWriteTaskBytes) {
      tasks_.back().bytes.append(data, n);
      return;
    }
    if (!spare_.empty()) {
      task.bytes = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  task.id = id;
  task.kind = Kind::Write;
  if (task.bytes.capacity() < kWriteTaskBytes) task.bytes.reserve(std::max(n, kWriteTaskBytes));
  task.bytes.assign(data, n);
  Push(std::move(task));
}

void DownloadFiles::Rewind(std::uint64_t id) {
  Task task;
  task.id = id;
  task.kind = Kind::Rewind;
  Push(std::move(task));
}

void DownloadFiles::Commit(std::uint64_t id) {
  Task task;
  task.id = id;
  task.kind = Kind::Commit;
  {
    std::lock_guard lock(m_);
    shared_.erase(id);
  }
  Push(std::move(task));
}

void DownloadFiles::Drop(std::uint64_t id, bool report) {
  Task task;
  task.id = id;
  task.kind = Kind::Drop;
  task.report = report;
  {
    std::lock_guard lock(m_);
    shared_.erase(id);
  }
  Push(std::move(task));
}

std::size_t DownloadFiles::Pending(std::uint64_t id) {
  std::lock_guard lock(m_);
  auto it = shared_.find(id);
  return it == shared_.end() ? 0 : it->second.pending;
}

std::optional<std::string> DownloadFiles::Failure(std::uint64_t id) {
  std::lock_guard lock(m_);
  auto it = shared_.find(id);
  return it == shared_.end() ? std::nullopt : it->second.failure;
}

std::vector<DownloadFiles::Report> DownloadFiles::TakeReports() {
  std::lock_guard lock(m_);
  return std::exchange(reports_, {});
}

void DownloadFiles::Push(Task task) {
  {
    std::lock_guard lock(m_);
    tasks_.push_back(std::move(task));
  }
  cv_.notify_all();
}

void DownloadFiles::Tell(Report report) {
  {
    std::lock_guard lock(m_);
    reports_.push_back(std::move(report));
  }
  if (wake_) wake_();
}

void DownloadFiles::Run() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(m_);
      // With no download left, the kept buffers go (here, not on the frame).
      if (tasks_.empty() && open_.empty()) spare_.clear();
      cv_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    Do(task);
  }
  // The world ends: nothing unfinished is put in place.
  open_.clear();
}

void DownloadFiles::Do(Task& task) {
  switch (task.kind) {
    case Kind::Open: {
      auto open = std::make_unique<OpenFile>();
      std::string error;
      bool ok = task.folder.empty() || MakeFolder(task.folder, &error);
      // Asked once the folder exists and before anything is written in it, so that a link
      // planted on the way is seen.
      if (ok && task.check) {
        error = task.check(task.target);
        ok = error.empty();
      }
      ok = ok && open->file.Open(task.target, &error);
      if (ok) open_[task.id] = std::move(open);
      return Tell({task.id, Step::Opened, ok, ok ? std::string() : error});
    }
    case Kind::Write: {
      auto it = open_.find(task.id);
      std::string error;
      const bool ok = it == open_.end() || !it->second->failure.empty() ||
                      it->second->file.Write(task.bytes.data(), task.bytes.size(), &error);
      // Kept here too: a commit handed over since must not put a short file in place.
      if (!ok) it->second->failure = error;
      const std::size_t written = task.bytes.size();
      bool caughtUp = false;
      {
        std::lock_guard lock(m_);
        if (spare_.size() < kSpareBuffers) {
          task.bytes.clear();
          spare_.push_back(std::move(task.bytes));
        }
        auto shared = shared_.find(task.id);
        if (shared == shared_.end()) return;  // committed or dropped since: nobody asks
        shared->second.pending -= std::min(shared->second.pending, written);
        caughtUp = shared->second.pending == 0;
        if (!ok) shared->second.failure = error;
      }
      // A reply that waited for the file thread may go on.
      if (caughtUp && wake_) wake_();
      return;
    }
    case Kind::Rewind: {
      auto it = open_.find(task.id);
      std::string error;
      if (it == open_.end() || !it->second->failure.empty() || it->second->file.Rewind(&error)) return;
      it->second->failure = error;
      std::lock_guard lock(m_);
      if (auto shared = shared_.find(task.id); shared != shared_.end()) shared->second.failure = error;
      return;
    }
    case Kind::Commit: {
      auto it = open_.find(task.id);
      if (it == open_.end()) return Tell({task.id, Step::Committed, false, "the download's file is gone"});
      std::string error = it->second->failure;
      const bool ok = error.empty() && it->second->file.Commit(&error);
      open_.erase(it);  // a temporary not put in place goes with it
      return Tell({task.id, Step::Committed, ok, ok ? std::string() : error});
    }
    case Kind::Drop:
      open_.erase(task.id);
      if (task.report) Tell({task.id, Step::Dropped, true, {}});
      return;
  }
}

}  // namespace web
