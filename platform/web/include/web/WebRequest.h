// Web requests: GET, form posts of URL-encoded text fields (in the order given) and byte
// downloads to a file, carried by libcurl's multi interface and polled once per frame on
// the frame thread. Every file operation of a download runs on the web system's file
// thread, never the frame's; a download ends (in a later frame's PreUpdate) once its file
// is in place or gone.
//
//   auto request = web::WebRequest::Post(base + "/lud/fetchproject.php", {{"ProjectId", "7"}, ...});
//   co_await web::WaitForRequest(*request);
//   if (request->result() != web::Result::Success) Log(request->error());
//
// Only https addresses, and http ones to a loopback host (127.0.0.1, ::1, localhost),
// are fetched, also along redirects (at most 5); TLS certificates and host names are
// verified. A form post follows no redirect to another origin (scheme, host and port): its
// fields may carry a secret, and a 307 or 308 would send them again to whoever the reply
// names. A text reply larger than 1 MiB fails as a data-processing error; a download
// streams to its file and fails the same way once it passes its own bound. A transfer
// that moves no byte for the stall limit (a setting, 60 s by default), or that is not done
// within the time limit of its kind (settings: text replies 60 s, downloads 10 minutes,
// redirects included), fails as a connection error. Nothing else times out or is retried.
//
// Releasing a request (Release, or dropping the last handle) cancels it at once; a
// request whose world goes ends with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace web {

enum class Result {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,      // no connection, refused address, stalled, cancelled
  ProtocolError = 3,        // an HTTP error status (the status and the reply are kept)
  DataProcessingError = 4,  // the reply could not be taken in (too large, a file not written)
};
const char* ToName(Result r);

struct FormField {
  std::string name;
  std::string value;
};

// A download's file work beyond the bytes, done where the bytes are written (natively on the
// file thread) and before the first byte is asked for.
struct DownloadOptions {
  std::int64_t maxBytes = 0;  // not positive: WebRequest::kDownloadLimit
  // Made, with its parents, when given.
  std::string makeFolder;
  // Why the target may not be written (once the folder exists), or the empty text. A
  // refusal ends the request as a DataProcessingError with that reason as its error. Runs
  // on the file thread: it may touch nothing the frame owns.
  std::function<std::string(const std::string& path)> checkTarget;
};

class WebRequest {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<FormField> fields);
  // Downloads larger than this fail unless the caller gives its own bound.
  static constexpr std::int64_t kDownloadLimit = 256ll * 1024 * 1024;
  // The reply's bytes go to `path` (written to a temporary beside it, renamed into place
  // only when complete). A reply of more than `maxBytes` is abandoned and leaves nothing.
  static std::shared_ptr<WebRequest> Download(std::string url, std::string path,
                                              std::int64_t maxBytes = kDownloadLimit);
  static std::shared_ptr<WebRequest> Download(std::string url, std::string path, DownloadOptions options);

  virtual ~WebRequest() = default;

  bool isDone() const { return result() != Result::InProgress; }
  virtual Result result() const = 0;
  virtual long responseCode() const = 0;         // 0 until a status arrived
  virtual const std::string& error() const = 0;  // the transport's own text; empty on success
  virtual const std::string& text() const = 0;   // the reply's text (also with an error status)
  virtual const std::string& url() const = 0;
  // Cancels the transfer if it still runs; the result becomes ConnectionError at once (a
  // download's partial file goes on the file thread, soon after).
  virtual void Release() = 0;
};

// How long a transfer may move no byte before it fails (seconds; tests set it short).
void SetStallLimit(double seconds);
double StallLimit();

// How long a whole request may take, from its start to its last byte (seconds, real time).
// Not positive: the default again.
enum class TimeLimitKind { Reply, Download };
void SetTimeLimit(TimeLimitKind kind, double seconds);
double TimeLimit(TimeLimitKind kind);

// For tests: told of every file operation a download performs, on the thread that performs
// it (the file thread natively). Null: nobody is told.
enum class FileOp { MakeFolder, RemoveLeftover, Create, Write, Rewind, Rename, Remove };
using FileOpHook = void (*)(FileOp op, const std::string& path);
void SetFileOpHook(FileOpHook hook);

}  // namespace web

#include "engine/Routine.h"

namespace web {

// Awaitable in routines: resumes on the first frame the request is done.
inline engine::WaitUntil WaitForRequest(const WebRequest& request) {
  return engine::WaitUntil([&request] { return request.isDone(); });
}

}  // namespace web
