/*
 * Reads, replaces, inspects and moves files for the engine. Functions that take the path of a
 * single file first call Settle, so queued background writes and removals that touch the path take
 * effect before the disk is looked at. Writes go to a temporary beside the target, are synced, and
 * are then renamed over it. The background writer performs its own jobs through WriteAtomicNow,
 * which doesn't settle.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

#include "AtomicWrite.h"
#include "DurableStore.h"
#include "engine/BackgroundWriter.h"
#include "engine/Log.h"
#include "engine/UniqueFd.h"

namespace engine::Files {

namespace fs = std::filesystem;

namespace {

// Temporaries are named target + mark + suffix. CreateTemporary builds that form and
// IsTemporaryName recognises it, so both depend on these two constants.
constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempSuffixLength = 6;

// Only exact multiples are shortened; one byte more than 3 * kMiB is printed in bytes, so a size
// just over a limit never looks equal to it.
std::string SizeText(unsigned long long bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

using Fd = UniqueFd;

// Each thread has its own generator, because the background thread and direct callers may write at
// the same time without sharing a lock.
std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 rng([] {
    std::random_device rd;
    auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ now ^ static_cast<std::uint64_t>(::getpid());
  }());
  std::string s(kTempSuffixLength, 'x');
  for (char& c : s) c = kChars[rng() % (sizeof(kChars) - 1)];
  return s;
}

// A new file beside the target, made by us alone: O_EXCL refuses any name that exists
// (a link planted there included), O_NOFOLLOW makes sure no link is ever followed.
int CreateTemporary(const std::string& path, std::string& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = path + std::string(kTempMark) + RandomSuffix();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name collision is worth another try. Other errors return at once, with errno still
    // set for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::optional<std::string> ReadAll(const std::string& path, std::size_t maxBytes, std::string* error) {
  BackgroundWriter::Settle(path);
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Non-blocking: opening a FIFO for reading must not wait for a writer that never comes.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return fail(std::strerror(errno));
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) return fail(std::strerror(errno));
  // Checked on the open descriptor, so the answer is about the very file being read, even if the
  // path is replaced meanwhile.
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  auto size = static_cast<unsigned long long>(st.st_size);
  if (size > maxBytes) return fail("too large (" + SizeText(size) + ", at most " + SizeText(maxBytes) + ")");
  std::string out;
  out.reserve(static_cast<size_t>(size));
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // It may have grown since fstat.
    if (out.size() > maxBytes) return fail("too large (more than " + SizeText(maxBytes) + ")");
  }
  return out;
}

// Until the rename, the old file stays whole, and readers see either the old or the new content. A
// failed write or rename removes the temporary. Don't call Settle here: PerformNow runs this while
// its job is listed as busy, so settling the same path would wait for itself.
bool detail::WriteAtomicNow(const std::string& path, std::string_view content, std::string* error) {
  auto failed = [&](std::string text) {
    if (error)
      *error = std::move(text);
    else
      Log::Warning(text);
    return false;
  };
  fs::path target(path);
  std::error_code ec;
  // An error here is not reported on its own; if the folder is really missing, creating the
  // temporary fails and gives the message.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string tmp;
  Fd fd(CreateTemporary(path, tmp));
  if (fd.get() < 0) return failed("Could not write " + path + ": " + std::strerror(errno));
  int saved = 0;
  // errno is saved at once, since the close and unlink below may overwrite it.
  if (!WriteFully(fd.get(), content) || ::fsync(fd.get()) != 0) saved = errno;
  // release() gives up ownership, so the destructor won't close the descriptor again. The first
  // error is the one kept.
  if (::close(fd.release()) != 0 && saved == 0) saved = errno;
  if (saved != 0) {
    ::unlink(tmp.c_str());
    return failed("Could not write " + path + ": " + std::strerror(saved));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    saved = errno;
    ::unlink(tmp.c_str());
    return failed("Could not replace " + path + ": " + std::strerror(saved));
  }
  // The rename itself must reach the disk too.
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  Fd dfd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new content is already in place, so a folder that can't be opened or synced doesn't turn
  // the result into a failure.
  if (dfd.get() >= 0) ::fsync(dfd.get());
  DurableStore::AfterWrite(path);
  return true;
}

bool WriteAtomic(const std::string& path, std::string_view content, std::string* error) {
  BackgroundWriter::Settle(path);
  return detail::WriteAtomicNow(path, content, error);
}

// Something must precede the mark: "a.tmp-Ab3xYz" has 12 characters and matches, while
// ".tmp-Ab3xYz" has just the 11 of mark and suffix and doesn't.
bool IsTemporaryName(std::string_view name) {
  if (name.size() <= kTempMark.size() + kTempSuffixLength) return false;
  std::string_view suffix = name.substr(name.size() - kTempSuffixLength);
  std::string_view mark = name.substr(name.size() - kTempSuffixLength - kTempMark.size(), kTempMark.size());
  if (mark != kTempMark) return false;
  for (char c : suffix) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

// Looks only directly inside `folder` and returns how many files went. It doesn't wait for writes
// under way, whose temporaries carry the same kind of name, so call it when none are running
// there.
int RemoveLeftoverTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status: a link is never ours, whatever it is called.
    if (!fs::is_regular_file(it->symlink_status(sec)) || sec) continue;
    if (!IsTemporaryName(it->path().filename().string())) continue;
    if (fs::remove(it->path(), sec)) ++removed;
  }
  return removed;
}

// Follows links, so a link whose target is gone counts as missing. An error also reads as false.
bool Exists(const std::string& path) {
  BackgroundWriter::Settle(path);
  std::error_code ec;
  return fs::exists(path, ec);
}

// Settling first keeps a queued write from bringing the file back afterwards. False means nothing
// was removed, whether the path was absent or the removal failed.
bool Delete(const std::string& path) {
  BackgroundWriter::Settle(path);
  std::error_code ec;
  return fs::remove(path, ec);
}

bool IsRegularFile(const std::string& path) {
  BackgroundWriter::Settle(path);
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Both ends are settled: a queued write of `from` has to move along, and one of `to` must not land
// later over the renamed file.
bool Rename(const std::string& from, const std::string& to, std::string* error) {
  BackgroundWriter::Settle(from);
  BackgroundWriter::Settle(to);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (error) *error = std::strerror(errno);
  return false;
}

std::optional<double> CreationTime(const std::string& path) {
  BackgroundWriter::Settle(path);
#ifdef STATX_BTIME
  struct statx st {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0) return std::nullopt;
  auto seconds = [](const struct statx_timestamp& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; };
  // The mask tells which fields the file system filled in; without a birth time, the last
  // modification is used.
  if (st.stx_mask & STATX_BTIME) return seconds(st.stx_btime);
  return seconds(st.stx_mtime);
#else
  // Without statx (the browser's file system) the last change stands in for the birth.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec * 1e-9;
#endif
}

bool MakeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // error code.
  return !ec;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace engine::Files
