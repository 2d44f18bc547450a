// One web request carried by the browser (emscripten_fetch over XMLHttpRequest). The
// rules are the native kit's: the address rule before anything is sent, the size bounds
// (announced or counted as the bytes come), the stall limit, downloads written whole
// beside their target and renamed into place (the page has one thread: the file work, in
// memory, runs on it). The browser follows redirects itself and
// shows only the last address, which passes the same rule before its reply is taken.
#pragma once

#include <emscripten/fetch.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "web/WebRequest.h"

namespace web {

class WebSystem;

class Transfer final : public WebRequest {
 public:
  enum class Kind { Get, Post, Download };
  static constexpr std::int64_t kTextLimit = 1024 * 1024;

  Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path, DownloadOptions options);
  ~Transfer() override;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  void Start();
  // Once per frame: a reply past its bound or a stalled transfer ends here.
  void Check(std::chrono::steady_clock::time_point now);
  void Finish(Result result, std::string error);

  Result result() const override { return result_; }
  long responseCode() const override { return status_; }
  const std::string& error() const override { return error_; }
  const std::string& text() const override { return text_; }
  const std::string& url() const override { return url_; }
  void Release() override;

 private:
  static void OnSuccess(emscripten_fetch_t* f);
  static void OnError(emscripten_fetch_t* f);
  static void OnProgress(emscripten_fetch_t* f);
  void Done(emscripten_fetch_t* f, bool ok);
  std::string LimitText() const;

  Kind kind_;
  std::string url_;
  std::string path_;
  std::int64_t maxBytes_;
  std::string makeFolder_;
  std::function<std::string(const std::string&)> checkTarget_;
  std::vector<FormField> fields_;
  std::string body_;
  emscripten_fetch_t* fetch_ = nullptr;
  WebSystem* system_ = nullptr;
  std::chrono::steady_clock::time_point lastProgress_{};
  std::chrono::steady_clock::time_point started_{};
  double timeLimit_ = 0;  // seconds from started_, redirects included
  std::string origin_;    // of the first address
  std::uint64_t seen_ = 0;
  bool overLimit_ = false;

  Result result_ = Result::InProgress;
  long status_ = 0;
  std::string error_;
  std::string text_;
};

}  // namespace web
