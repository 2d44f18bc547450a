// One request's work on the transfer thread: its libcurl easy handle, the reply taken in,
// the download's file, redirects. Redirects are followed here rather than by curl, so that
// each target passes the address check before any connection is made. Only the transfer
// thread touches a job once it is handed over; the frame learns the Outcome.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PartFile.h"
#include "web/WebRequest.h"

namespace web {

enum class TransferKind { Get, Post, Download };

// What a request asks for, fixed on the frame thread when it starts.
struct JobSpec {
  TransferKind kind = TransferKind::Get;
  std::string url;
  std::vector<FormField> fields;
  std::string path;  // a download's target
  curl_off_t maxBytes = 0;
  std::string makeFolder;
  std::function<std::string(const std::string&)> checkTarget;
  long stallSeconds = 60;
  double timeLimit = 60;  // seconds, from `started`
  std::chrono::steady_clock::time_point started;
};

// How a request ended.
struct Outcome {
  Result result = Result::ConnectionError;
  long status = 0;
  std::string error;
  std::string text;
};

class CurlJob {
 public:
  static constexpr curl_off_t kTextLimit = 1024 * 1024;
  static constexpr int kMaxRedirects = 5;

  explicit CurlJob(JobSpec spec);
  ~CurlJob();
  CurlJob(const CurlJob&) = delete;
  CurlJob& operator=(const CurlJob&) = delete;

  // Readies the file and the easy handle; an outcome when the request ends here.
  std::optional<Outcome> Begin();
  // The multi handle reported the easy handle done with `code` (and it has left the multi
  // handle); an outcome when the request ends, nothing when it goes on to a redirect and
  // the handle is to join again.
  std::optional<Outcome> OnDone(CURLcode code);
  CURL* easy() const { return easy_; }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  size_t TakeBody(const char* data, size_t n);
  bool Configure(const std::string& address);
  std::optional<Outcome> FollowRedirect(const std::string& target);
  Outcome End(Result result, std::string error);
  std::string LimitText() const;  // "1 MiB", "32 MiB", "5000 bytes"
  // Gives curl what is left of the request's time limit for the next hop; false when
  // nothing is left.
  bool SetRemainingTime();

  JobSpec spec_;
  PartFile file_;
  curl_off_t written_ = 0;  // into the temporary, this hop
  std::string body_;        // the encoded form
  bool posting_ = false;    // the current hop sends the form
  CURL* easy_ = nullptr;
  int redirects_ = 0;
  std::string origin_;  // of the first address

  long status_ = 0;
  std::string text_;
  std::string statusLine_;
  // A failure found in a callback (which can only tell curl to stop).
  bool dataFailed_ = false;
  std::string dataError_;
  char curlError_[CURL_ERROR_SIZE] = {};
};

}  // namespace web
