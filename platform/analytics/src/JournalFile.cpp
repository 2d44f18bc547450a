#include "JournalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analytics/Journal.h"
#include "engine/Files.h"
#include "engine/UniqueFd.h"

namespace analytics {

namespace {

using Fd = engine::UniqueFd;

// Read as well as append: the last byte of the file is looked at before writing.
int OpenForAppend(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

JournalFile::JournalFile(std::string folder, std::size_t rolloverBytes)
    : folder_(std::move(folder)),
      path_(engine::Files::Join(folder_, kJournalName)),
      olderPath_(engine::Files::Join(folder_, kOlderJournalName)),
      rolloverBytes_(rolloverBytes) {}

bool JournalFile::RollOverIfNeeded(std::size_t adding, std::size_t currentSize, std::vector<std::string>& warnings) {
  if (currentSize == 0 || currentSize + adding <= rolloverBytes_) return false;
  std::string why;
  if (!engine::Files::Rename(path_, olderPath_, &why)) {
    warnings.push_back("Analytics: could not roll the journal over (" + why + "); it grows on");
    return false;
  }
  return true;
}

bool JournalFile::Append(std::string_view lines, std::vector<std::string>& warnings) {
  if (lines.empty()) return true;
  // Said once until a write succeeds again: a folder that stays unwritable must not
  // fill the log every two seconds.
  auto fail = [this, &warnings](const char* what) {
    if (!failing_)
      warnings.push_back(std::string("Analytics: ") + what + " " + path_ + " (" + std::strerror(errno) +
                           "); events are lost until it can be written");
    failing_ = true;
    return false;
  };
  engine::Files::MakeDirs(folder_);
  Fd fd(OpenForAppend(path_));
  if (!fd) return fail("cannot open");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail("cannot inspect");
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return fail("cannot append to the non-regular file");
  }
  std::size_t size = static_cast<std::size_t>(st.st_size);
  if (RollOverIfNeeded(lines.size(), size, warnings)) {
    fd.Reset(OpenForAppend(path_));
    if (!fd) return fail("cannot open");
    size = 0;
  }
  // A line cut short by an earlier crash stays a line of its own (the reader skips it),
  // rather than swallowing the first line of this batch.
  std::string joined;
  if (size > 0) {
    char last = '\n';
    if (::pread(fd.get(), &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n') {
      joined.reserve(lines.size() + 1);
      joined.push_back('\n');
      joined.append(lines);
      lines = joined;
    }
  }
  if (!engine::WriteFully(fd.get(), lines)) return fail("cannot write");
  failing_ = false;
  return true;
}

}  // namespace analytics
