/*
 * Creates web requests and keeps the process-wide time limits and file operation hook. Get, Post
 * and Download all pass through Begin, which builds a Transfer of the right kind, starts it and
 * returns it as a shared WebRequest. The build picks which Transfer that is, through the include
 * below.
 */
#include "web/WebRequest.h"

// This build's transfer: libcurl's natively, the browser's own requests in the browser build.
#ifdef __EMSCRIPTEN__
#include "browser/FetchTransfer.h"
#else
#include "Transfer.h"
#endif
#include <atomic>

#include "FileOps.h"
#include "engine/ProcessState.h"

namespace web {
namespace {

constexpr double kDefaultStallLimit = 60.0;
double stallLimit = kDefaultStallLimit;
constexpr double kDefaultReplyLimit = 60.0;
constexpr double kDefaultDownloadLimit = 600.0;
double replyLimit = kDefaultReplyLimit;
double downloadLimit = kDefaultDownloadLimit;
// Puts the limits back to their defaults, so that values set earlier do not carry over a process
// reset.
ENGINE_ON_PROCESS_RESET([] {
  stallLimit = kDefaultStallLimit;
  replyLimit = kDefaultReplyLimit;
  downloadLimit = kDefaultDownloadLimit;
});

// Atomic, so the hook can be swapped while another thread reports an operation.
std::atomic<FileOpHook> fileOpHook{nullptr};

std::shared_ptr<WebRequest> Begin(Transfer::Kind kind, std::string url, std::vector<FormField> fields,
                                  std::string path, DownloadOptions options = {}) {
  auto t = std::make_shared<Transfer>(kind, std::move(url), std::move(fields), std::move(path), std::move(options));
  // Start may end the request at once, for instance on a refused address, so callers must be ready
  // for a request that is already over.
  t->Start();
  return t;
}

}  // namespace

const char* ToName(Result r) {
  switch (r) {
    case Result::InProgress: return "InProgress";
    case Result::Success: return "Success";
    case Result::ConnectionError: return "ConnectionError";
    case Result::ProtocolError: return "ProtocolError";
    case Result::DataProcessingError: return "DataProcessingError";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new one is not handled.
  return "Unknown";
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return Begin(Transfer::Kind::Get, std::move(url), {}, {});
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<FormField> fields) {
  return Begin(Transfer::Kind::Post, std::move(url), std::move(fields), {});
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::string path, std::int64_t maxBytes) {
  DownloadOptions options;
  options.maxBytes = maxBytes;
  return Download(std::move(url), std::move(path), std::move(options));
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::string path, DownloadOptions options) {
  // Zero or a negative size means the standard limit, not an unbounded download. The overload
  // above relies on this too.
  if (options.maxBytes <= 0) options.maxBytes = kDownloadLimit;
  return Begin(Transfer::Kind::Download, std::move(url), {}, std::move(path), std::move(options));
}

void SetFileOpHook(FileOpHook hook) { fileOpHook.store(hook); }

void ReportFileOp(FileOp op, const std::string& path) {
  // The hook is loaded once into a local, so clearing it between the test and the call cannot lead
  // to a null call.
  if (FileOpHook hook = fileOpHook.load(std::memory_order_relaxed)) hook(op, path);
}

// Zero, negative and NaN all fail the comparison and restore the default of 60 seconds.
void SetStallLimit(double seconds) { stallLimit = seconds > 0 ? seconds : kDefaultStallLimit; }
double StallLimit() { return stallLimit; }

void SetTimeLimit(TimeLimitKind kind, double seconds) {
  const bool reply = kind == TimeLimitKind::Reply;
  // Each kind falls back to its own default: 0 seconds gives 60 for a reply and 600 for a
  // download.
  const double fallback = reply ? kDefaultReplyLimit : kDefaultDownloadLimit;
  (reply ? replyLimit : downloadLimit) = seconds > 0 ? seconds : fallback;
}

double TimeLimit(TimeLimitKind kind) { return kind == TimeLimitKind::Reply ? replyLimit : downloadLimit; }

}  // namespace web
