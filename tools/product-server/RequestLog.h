// A journal of the requests the server saw, for tests: one JSON line per request with its
// method, path and form fields in the order they were sent. The signature's value is
// written as its SHA-256 digest in hex, so the journal never holds the secret itself.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace productserver {

// Splits an URL-encoded form body into its fields, in order.
std::vector<std::pair<std::string, std::string>> FormFieldsInOrder(std::string_view body);

// The lowercase hex SHA-256 of `text`.
std::string Sha256Hex(std::string_view text);

class RequestLog {
public:
  // Appends to `path`; Write() does nothing when the file cannot be opened.
  explicit RequestLog(const std::string& path);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  bool ok() const { return file_ != nullptr; }
  // Written and flushed before the request is answered, so a client that has its reply
  // finds the line already there.
  void Write(std::string_view method, std::string_view path, std::string_view formBody);

private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

} // namespace productserver
