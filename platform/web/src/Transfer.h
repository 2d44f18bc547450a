// One web request carried by a libcurl easy handle inside the world's multi handle.
// Redirects are followed here rather than by curl, so that each target passes the
// address check before any connection is made.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <vector>

#include "web/WebRequest.h"

namespace web {

class WebSystem;

class Transfer final : public WebRequest {
 public:
  enum class Kind { Get, Post, Download };
  // A text reply is taken in up to this size.
  static constexpr curl_off_t kTextLimit = 1024 * 1024;
  static constexpr int kMaxRedirects = 5;

  // `maxBytes` bounds a download's file; text replies keep kTextLimit.
  Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path, curl_off_t maxBytes);
  ~Transfer() override;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Joins the current world's system; a refused address or an unwritable file ends the
  // request at once.
  void Start();
  // The multi handle reported the easy handle done with `code`.
  void OnDone(CURLcode code);
  // Ends the request: the easy handle leaves the multi handle, a partial file goes.
  void Finish(Result result, std::string error);
  CURL* easy() const { return easy_; }

  Result result() const override { return result_; }
  long responseCode() const override { return status_; }
  const std::string& error() const override { return error_; }
  const std::string& text() const override { return text_; }
  const std::string& url() const override { return url_; }
  void Release() override;

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  size_t TakeBody(const char* data, size_t n);
  bool Configure(const std::string& address);
  void FollowRedirect(const std::string& target);
  bool OpenPartFile();
  std::string LimitText() const;  // "1 MiB", "32 MiB", "5000 bytes"
  void DropPartFile();
  void CompleteDownload();
  // Gives curl what is left of the request's time limit for the next hop; false when
  // nothing is left.
  bool SetRemainingTime();

  Kind kind_;
  std::string url_;
  std::string path_;      // download target
  std::string partPath_;  // its temporary, while it exists
  int fd_ = -1;
  curl_off_t maxBytes_ = kTextLimit;  // of a download's file
  curl_off_t written_ = 0;            // into the temporary, this hop
  std::vector<FormField> pendingFields_;
  std::string body_;      // the encoded form
  bool posting_ = false;  // the current hop sends the form
  CURL* easy_ = nullptr;
  WebSystem* system_ = nullptr;
  int redirects_ = 0;
  std::string origin_;  // of the first address
  double timeLimit_ = 0;  // seconds, from started_
  std::chrono::steady_clock::time_point started_;

  Result result_ = Result::InProgress;
  long status_ = 0;
  std::string error_;
  std::string text_;
  std::string statusLine_;
  // A failure found in a callback (which can only tell curl to stop).
  bool dataFailed_ = false;
  std::string dataError_;
  char curlError_[CURL_ERROR_SIZE] = {};
};

}  // namespace web
