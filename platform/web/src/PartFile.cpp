/*
 * Puts a download's bytes on disk so that the target changes in one step, by a rename at the end.
 * Open creates the temporary, Write appends to it, Rewind empties it for another try, and Commit
 * or Drop ends it. The descriptor and the temporary's path are the state between calls; Write and
 * Rewind need a successful Open first. A mutex guards the set of temporary names shared by all
 * instances.
 */
#include "PartFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "FileOps.h"
#include "engine/Files.h"

namespace web {
namespace {

// The temporaries of the downloads running now, on every file thread.
std::mutex activeMutex;
// Callers hold activeMutex while they use the returned set.
std::set<std::string>& ActiveParts() {
  static std::set<std::string> active;
  return active;
}

bool IsActivePart(const std::string& path) {
  std::lock_guard lock(activeMutex);
  return ActiveParts().count(path) != 0;
}

// A download cut off by a crash or a kill leaves "<file>.part-XXXXXX" behind; the next
// download of the same file removes such leftovers, never one that a running download writes.
void RemoveLeftoverParts(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".part-";
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For a target "a.zip" the prefix "a.zip.part-" has 11 characters, so only names of exactly 17
    // that begin with it go on.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    // is_regular_file follows links, so a link to a file needs the second test to be passed over.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (IsActivePart(it->path().string())) continue;
    ReportFileOp(FileOp::RemoveLeftover, it->path().string());
    fs::remove(it->path(), ec);
  }
}

}  // namespace

bool MakeFolder(const std::string& folder, std::string* error) {
  ReportFileOp(FileOp::MakeFolder, folder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec) return true;
  *error = "cannot make the folder " + folder + ": " + ec.message();
  return false;
}

bool PartFile::Open(const std::string& target, std::string* error) {
  Drop();
  target_ = target;
  RemoveLeftoverParts(target);
  std::string name = target + ".part-XXXXXX";
  ReportFileOp(FileOp::Create, name);
  // A fresh name, created exclusively; registered before another download's sweep can see it.
  std::lock_guard lock(activeMutex);
  // mkostemp replaces the six X's in place, so `name` holds the real path from here on.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot write " + target + ": " + std::strerror(errno);
    return false;
  }
  fd_ = fd;
  partPath_ = name;
  ActiveParts().insert(partPath_);
  return true;
}

bool PartFile::Write(const char* data, std::size_t n, std::string* error) {
  ReportFileOp(FileOp::Write, partPath_);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd_, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    // A write of 0 bytes is reported as a full disk; going round again could loop forever.
    if (w <= 0) {
      *error = "cannot write " + target_ + ": " + std::strerror(w < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool PartFile::Rewind(std::string* error) {
  ReportFileOp(FileOp::Rewind, partPath_);
  // Truncating does not move the file offset: without the seek, the next write would leave a gap
  // of zeros at the front.
  if (ftruncate(fd_, 0) == 0 && lseek(fd_, 0, SEEK_SET) == 0) return true;
  *error = "cannot write " + target_ + ": " + std::strerror(errno);
  return false;
}

bool PartFile::Commit(std::string* error) {
  const int fd = fd_;
  // Cleared before the close, so that the Drop below cannot close the same number twice.
  fd_ = -1;
  std::string why;
  if (close(fd) != 0) why = std::strerror(errno);
  ReportFileOp(FileOp::Rename, target_);
  // A failed close can be the first sign of a lost write, so it prevents the rename.
  if (why.empty() && engine::Files::Rename(partPath_, target_, &why)) {
    std::lock_guard lock(activeMutex);
    ActiveParts().erase(partPath_);
    partPath_.clear();
    return true;
  }
  *error = "cannot write " + target_ + ": " + why;
  Drop();
  return false;
}

void PartFile::Drop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // Empty after a successful Commit, so the destructor's Drop then removes nothing.
  if (partPath_.empty()) return;
  ReportFileOp(FileOp::Remove, partPath_);
  unlink(partPath_.c_str());
  std::lock_guard lock(activeMutex);
  ActiveParts().erase(partPath_);
  partPath_.clear();
}

}  // namespace web
