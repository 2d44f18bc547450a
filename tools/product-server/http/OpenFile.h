// A file held open for the length of one reply, with the validators a cache in front
// compares: an entity tag from its identity, size and change time, and that time in seconds.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace httplib {
struct Request;
}

namespace productserver {

inline constexpr std::size_t kCreativeWriteChunk = 256 * 1024;

class OpenFile {
public:
  // Null when the file cannot be opened.
  static std::shared_ptr<OpenFile> Open(const std::filesystem::path& file);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }
  // Reads `count` bytes from `offset` into `out`; false on a short read.
  bool Read(std::size_t offset, std::size_t count, char* out) const;
  std::size_t size() const { return size_; }
  std::time_t ModifiedSeconds() const { return mtime_; }
  std::string ETag() const;

private:
  OpenFile() = default;
  int fd_ = -1;
  std::size_t size_ = 0;
  std::time_t mtime_ = 0;
  long long mtimeNs_ = 0, inode_ = 0;
};

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDate(std::time_t t);
// The seconds an IMF-fixdate names, or -1.
std::time_t ParseHttpDate(const std::string& text);
// True when the request's If-None-Match (or, without one, If-Modified-Since) says the client
// holds this version.
bool NotModified(const httplib::Request& req, const std::string& etag, std::time_t modified);
// True when the request's If-Range names another version: its Range must then be ignored.
bool RangeIsStale(const httplib::Request& req, const std::string& etag, std::time_t modified);

// One byte range of a "Range: bytes=..." header against a file of `size` bytes. A header that
// is not one plain byte range is Ignored (the whole file is sent, as a server may).
struct ByteRange {
  enum class State { Ignored, Range, Unsatisfiable };
  State state = State::Ignored;
  std::size_t first = 0, last = 0; // inclusive
};
ByteRange ParseByteRange(const std::string& header, std::size_t size);

} // namespace productserver
