// One web request as the frame sees it. Start checks the address and hands the work to the
// world's transfer thread (CurlJob); the result, status, error and text change only when
// the web system's PreUpdate delivers how the request ended, or when it is cancelled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CurlJob.h"
#include "web/WebRequest.h"

namespace web {

class WebSystem;

class Transfer final : public WebRequest {
 public:
  using Kind = TransferKind;
  // A text reply is taken in up to this size.
  static constexpr std::int64_t kTextLimit = CurlJob::kTextLimit;

  Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path, DownloadOptions options);
  ~Transfer() override;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Joins the current world's system; a refused address ends the request at once.
  void Start();
  // For WebSystem: the work to hand over, once.
  std::unique_ptr<CurlJob> TakeJob() { return std::move(job_); }
  // For WebSystem: how the transfer thread says the request ended.
  void Deliver(Outcome outcome);
  // Ends the request here; a running transfer is cancelled.
  void Finish(Result result, std::string error);

  Result result() const override { return result_; }
  long responseCode() const override { return status_; }
  const std::string& error() const override { return error_; }
  const std::string& text() const override { return text_; }
  const std::string& url() const override { return url_; }
  void Release() override;

 private:
  std::string url_;
  std::unique_ptr<CurlJob> job_;  // until handed over
  JobSpec spec_;                  // until the job is made
  WebSystem* system_ = nullptr;

  Result result_ = Result::InProgress;
  long status_ = 0;
  std::string error_;
  std::string text_;
};

}  // namespace web
