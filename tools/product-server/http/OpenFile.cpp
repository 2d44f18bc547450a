/*
 * Opens a file once and answers from that descriptor, so size, validators and bytes describe the
 * same file even if its path is replaced meanwhile. Open takes the metadata, ETag and HttpDate
 * turn it into header values, and NotModified, RangeIsStale and ParseByteRange compare a request's
 * headers with it to choose between no body, the whole file and a part.
 */
#include "OpenFile.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace productserver {

std::shared_ptr<OpenFile> OpenFile::Open(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // The object owns `fd` from here, so the early return below closes it through the destructor;
  // directories and devices are refused there.
  std::shared_ptr<OpenFile> f(new OpenFile());
  f->fd_ = fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  f->size_ = static_cast<std::size_t>(st.st_size);
  f->mtime_ = st.st_mtim.tv_sec;
  f->mtimeNs_ = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  f->inode_ = static_cast<long long>(st.st_ino);
  return f;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OpenFile::Read(std::size_t offset, std::size_t count, char* out) const {
  std::size_t done = 0;
  while (done < count) {
    // pread takes its own offset, so concurrent reads through one descriptor do not interfere.
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string OpenFile::ETag() const {
  char buf[80];
  // Inode 10, size 255 and time 16 ns give "a-ff-10", quotes included.
  std::snprintf(buf, sizeof(buf), "\"%llx-%zx-%llx\"", inode_, size_, mtimeNs_);
  return buf;
}

std::string HttpDate(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof(buf), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

std::time_t ParseHttpDate(const std::string& text) {
  std::tm tm{};
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  // Text left after GMT makes the whole date invalid.
  if (!end || *end != '\0') return -1;
  return timegm(&tm);
}

namespace {
// An If-None-Match list: "*" or a comma-separated list of tags, weak ones compared weakly.
bool ListNames(const std::string& list, const std::string& etag) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto b = item.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    item = item.substr(b, item.find_last_not_of(" \t") - b + 1);
    if (item == "*" || item == etag || (item.rfind("W/", 0) == 0 && item.substr(2) == etag)) return true;
  }
  return false;
}
} // namespace

bool NotModified(const httplib::Request& req, const std::string& etag, std::time_t modified) {
  // When present, the tag list alone decides, even if it names no match; the date is then not
  // consulted.
  if (req.has_header("If-None-Match")) return ListNames(req.get_header_value("If-None-Match"), etag);
  if (!req.has_header("If-Modified-Since")) return false;
  const std::time_t since = ParseHttpDate(req.get_header_value("If-Modified-Since"));
  return since >= 0 && modified <= since;
}

bool RangeIsStale(const httplib::Request& req, const std::string& etag, std::time_t modified) {
  if (!req.has_header("If-Range")) return false;
  const std::string value = req.get_header_value("If-Range");
  // A weak tag begins with W, so it falls to the date parser, fails there and counts as stale.
  if (!value.empty() && value.front() == '"') return value != etag; // strong comparison only
  const std::time_t at = ParseHttpDate(value);
  return at < 0 || at != modified;
}

namespace {
// Digits only, at most 18 of them; false for anything else.
bool ParseCount(const std::string& text, std::size_t& out) {
  // 18 digits stay below 10^18, so the sum cannot overflow 64 bits.
  if (text.empty() || text.size() > 18) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}
} // namespace

ByteRange ParseByteRange(const std::string& header, std::size_t size) {
  ByteRange r;
  const std::string prefix = "bytes=";
  if (header.rfind(prefix, 0) != 0) return r;
  const std::string wanted = header.substr(prefix.size());
  const auto dash = wanted.find('-');
  if (dash == std::string::npos || wanted.find(',') != std::string::npos) return r;
  const std::string a = wanted.substr(0, dash), b = wanted.substr(dash + 1);
  std::size_t first = 0, last = 0;
  if (a.empty()) { // the last b bytes
    if (!ParseCount(b, last)) return r;
    if (last == 0 || size == 0) {
      r.state = ByteRange::State::Unsatisfiable;
      return r;
    }
    r.state = ByteRange::State::Range;
    // For 1000 bytes, a suffix of 300 gives 700 to 999, and one of 5000 is cut to the whole file.
    r.first = size - std::min(last, size);
    r.last = size - 1;
    return r;
  }
  if (!ParseCount(a, first) || (!b.empty() && !ParseCount(b, last))) return r;
  if (b.empty()) last = first;
  else if (last < first) return r; // not a valid range: ignored
  // Also catches an empty file, so `size - 1` below cannot wrap; for 1000 bytes, "200-" and
  // "200-5000" both give 200 to 999.
  if (first >= size) {
    r.state = ByteRange::State::Unsatisfiable;
    return r;
  }
  r.state = ByteRange::State::Range;
  r.first = first;
  r.last = b.empty() ? size - 1 : std::min(last, size - 1);
  return r;
}

} // namespace productserver
