// One web request carried by a libcurl easy handle inside the world's multi handle, on the
// frame thread. Redirects are followed here rather than by curl, so that each target passes
// the address check before any connection is made. A download's file is the web system's
// file thread's (DownloadFiles): the transfer starts once its temporary is open there, and
// ends once the file is in place or gone.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DownloadFiles.h"
#include "web/WebRequest.h"

namespace web {

class WebSystem;

class Transfer final : public WebRequest {
 public:
  enum class Kind { Get, Post, Download };
  // A text reply is taken in up to this size.
  static constexpr curl_off_t kTextLimit = 1024 * 1024;
  static constexpr int kMaxRedirects = 5;

  // Bytes handed to the file thread and not yet written, past which the reply waits.
  static constexpr std::size_t kMaxUnwritten = 4 * 1024 * 1024;

  // `options.maxBytes` bounds a download's file; text replies keep kTextLimit.
  Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path, DownloadOptions options);
  ~Transfer() override;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Joins the current world's system; a refused address ends the request at once.
  void Start();
  // The multi handle reported the easy handle done with `code`.
  void OnDone(CURLcode code);
  // The file thread did a step this download waits for.
  void OnFileReport(const DownloadFiles::Report& report);
  // Lets a reply that waited for the file thread go on, once that has caught up.
  void ResumeIfWritten();
  // Ends the request at once: the easy handle leaves the multi handle, a partial file goes
  // (on the file thread, unwaited).
  void Finish(Result result, std::string error);
  CURL* easy() const { return easy_; }
  std::uint64_t fileId() const { return fileId_; }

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
  // Joins the multi handle.
  void Launch();
  std::string LimitText() const;  // "1 MiB", "32 MiB", "5000 bytes"
  // Ends the request; a download's end is told once its temporary is gone.
  void Fail(Result result, std::string error);
  void CloseEasy();
  // Gives curl what is left of the request's time limit for the next hop; false when
  // nothing is left.
  bool SetRemainingTime();

  Kind kind_;
  std::string url_;
  std::string path_;  // download target
  std::string makeFolder_;
  std::function<std::string(const std::string&)> checkTarget_;
  DownloadFiles* files_ = nullptr;  // while the file thread holds this download's file
  std::uint64_t fileId_ = 0;
  bool paused_ = false;  // the reply waits for the file thread
  // Ends told once the file thread is done with the file.
  bool ending_ = false;
  Result endResult_ = Result::InProgress;
  std::string endError_;
  curl_off_t maxBytes_ = kTextLimit;  // of a download's file
  curl_off_t written_ = 0;            // handed to the temporary, this hop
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
