// The file work of a web system's downloads, on a thread of its own: the frame hands over
// what to do (make the folder and check the target, write these bytes, start again, put
// the file in place, drop it) and learns in a later PreUpdate what came of the steps it
// waits for. Each download's steps run in the order they were handed over.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PartFile.h"

namespace web {

class DownloadFiles {
 public:
  enum class Step { Opened, Committed, Dropped };
  struct Report {
    std::uint64_t id = 0;
    Step step = Step::Opened;
    bool ok = true;
    std::string error;  // when not ok
  };

  // `wake` is called on the file thread after each report (the frame may be waiting).
  explicit DownloadFiles(std::function<void()> wake);
  // Stops the thread: temporaries not yet put in place are removed first.
  ~DownloadFiles();
  DownloadFiles(const DownloadFiles&) = delete;
  DownloadFiles& operator=(const DownloadFiles&) = delete;

  // Makes `folder` when given, asks `check` (which may refuse with a reason), and creates
  // the temporary beside `target`. Reported as Opened.
  std::uint64_t Open(std::string target, std::string folder, std::function<std::string(const std::string&)> check);
  void Write(std::uint64_t id, const char* data, std::size_t n);
  void Rewind(std::uint64_t id);
  // Puts the file in place; reported as Committed (not ok when any step failed).
  void Commit(std::uint64_t id);
  // Removes the temporary; reported as Dropped when `report`.
  void Drop(std::uint64_t id, bool report);

  // Bytes handed over and not yet written.
  std::size_t Pending(std::uint64_t id);
  // The first failed write's reason, once there is one.
  std::optional<std::string> Failure(std::uint64_t id);
  // What the steps waited for came to, in order.
  std::vector<Report> TakeReports();

 private:
  enum class Kind { Open, Write, Rewind, Commit, Drop };
  struct Task {
    std::uint64_t id = 0;
    Kind kind = Kind::Write;
    std::string bytes;  // Write
    std::string target, folder;
    std::function<std::string(const std::string&)> check;
    bool report = false;  // Drop
  };
  // What the frame may ask about a download (under the lock).
  struct Shared {
    std::size_t pending = 0;
    std::optional<std::string> failure;
  };
  // The thread's own.
  struct OpenFile {
    PartFile file;
    std::string failure;  // a step failed; later writes are skipped
  };

  void Push(Task task);
  void Run();
  void Do(Task& task);
  void Tell(Report report);

  std::function<void()> wake_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Task> tasks_;
  std::map<std::uint64_t, Shared> shared_;
  std::vector<Report> reports_;
  std::vector<std::string> spare_;  // written buffers, their room kept
  std::uint64_t nextId_ = 1;
  bool stop_ = false;

  std::map<std::uint64_t, std::unique_ptr<OpenFile>> open_;
  std::thread thread_;
};

}  // namespace web
