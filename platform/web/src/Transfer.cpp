#include "Transfer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "UrlPolicy.h"
#include "engine/World.h"
#include "web/WebSystem.h"

namespace web {
namespace {

std::string Encode(CURL* easy, const std::vector<FormField>& fields) {
  std::string out;
  auto escape = [&](const std::string& s) {
    char* e = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
    if (e) out += e;
    curl_free(e);
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '&';
    escape(fields[i].name);
    out += '=';
    escape(fields[i].value);
  }
  return out;
}

long StallSeconds() {
  // curl counts the stall in whole seconds; never 0, which would turn the check off.
  return std::max(1L, static_cast<long>(std::ceil(StallLimit())));
}

}  // namespace

Transfer::Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path,
                   DownloadOptions options)
    : kind_(kind),
      url_(std::move(url)),
      path_(std::move(path)),
      makeFolder_(std::move(options.makeFolder)),
      checkTarget_(std::move(options.checkTarget)),
      maxBytes_(kind == Kind::Download ? options.maxBytes : kTextLimit) {
  // The form is encoded in Start, once curl is ready; keep the fields until then.
  if (kind_ == Kind::Post) {
    pendingFields_ = std::move(fields);
  }
}

Transfer::~Transfer() { Release(); }

void Transfer::Start() {
  engine::World* world = engine::World::Current();
  if (!world) return Finish(Result::ConnectionError, "no world is running to carry the request");
  WebSystem& system = world->GetOrAddSystem<WebSystem>();  // also readies curl
  if (std::string why = CheckAddress(url_); !why.empty()) return Finish(Result::ConnectionError, why);
  origin_ = OriginOf(url_);
  timeLimit_ = TimeLimit(kind_ == Kind::Download ? TimeLimitKind::Download : TimeLimitKind::Reply);
  started_ = std::chrono::steady_clock::now();
  easy_ = curl_easy_init();
  if (!easy_) return Finish(Result::ConnectionError, "could not set up a transfer");
  if (kind_ == Kind::Post) {
    body_ = Encode(easy_, pendingFields_);
    pendingFields_.clear();
    posting_ = true;
  }
  if (!Configure(url_)) return Finish(Result::ConnectionError, "could not set up a transfer");
  system_ = &system;
  if (kind_ != Kind::Download) return Launch();
  // No byte is asked for before the file thread has the temporary open.
  files_ = &system.Files();
  fileId_ = files_->Open(path_, makeFolder_, checkTarget_);
  system_->Await(this);
}

void Transfer::Launch() {
  if (!system_->Add(this)) Fail(Result::ConnectionError, "could not start the transfer");
}

void Transfer::OnFileReport(const DownloadFiles::Report& report) {
  if (result_ != Result::InProgress) return;
  switch (report.step) {
    case DownloadFiles::Step::Opened:
      if (report.ok) return Launch();
      files_ = nullptr;  // nothing was left there
      return Finish(Result::DataProcessingError, report.error);
    case DownloadFiles::Step::Committed:
      files_ = nullptr;
      if (report.ok) return Finish(Result::Success, "");
      return Finish(Result::DataProcessingError, report.error);
    case DownloadFiles::Step::Dropped:
      files_ = nullptr;
      return Finish(endResult_, std::move(endError_));
  }
}

void Transfer::ResumeIfWritten() {
  // A quarter of the bound: the file thread is ahead again, and the reply does not stop
  // and go at every piece.
  if (!paused_ || !files_ || !easy_ || files_->Pending(fileId_) > kMaxUnwritten / 4) return;
  paused_ = false;
  curl_easy_pause(easy_, CURLPAUSE_CONT);  // may hand the held bytes over at once
}

bool Transfer::Configure(const std::string& address) {
  bool ok = true;
  auto set = [&](CURLoption opt, auto value) { ok = ok && curl_easy_setopt(easy_, opt, value) == CURLE_OK; };
  set(CURLOPT_URL, address.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, curlError_);
  set(CURLOPT_NOSIGNAL, 1L);
  // Only these two, also if curl itself were to follow a redirect.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, StallSeconds());
  set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  // A reply that announces its size fails before its body is read.
  set(CURLOPT_MAXFILESIZE_LARGE, maxBytes_);
  ok = ok && SetRemainingTime();
  if (posting_) {
    set(CURLOPT_POSTFIELDS, body_.c_str());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
  }
  return ok;
}

namespace {

// libcurl's messages say how long a failed step took ("... after 0 ms: ..."); the text
// keeps its meaning without the figure, so the same failure always logs the same line.
std::string WithoutTiming(std::string text) {
  for (const char* unit : {" milliseconds", " ms"}) {
    size_t at = 0;
    while ((at = text.find(" after ", at)) != std::string::npos) {
      size_t digits = at + 7, end = digits;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      const size_t unitLength = std::strlen(unit);
      if (end > digits && text.compare(end, unitLength, unit) == 0) {
        text.erase(at, end + unitLength - at);
      } else {
        at = digits;
      }
    }
  }
  return text;
}

std::string LimitSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

}  // namespace

bool Transfer::SetRemainingTime() {
  const double left = timeLimit_ - std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (left <= 0) return false;
  // At least one millisecond: 0 would turn curl's limit off.
  const long ms = std::max(1L, static_cast<long>(std::ceil(left * 1000)));
  return curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK;
}

void Transfer::OnDone(CURLcode code) {
  if (dataFailed_) return Fail(Result::DataProcessingError, dataError_);
  // curl reports a stall and the whole request's limit with one code; only a stall is
  // "too slow" (curl's clock may end the limit a moment before ours reads it).
  if (code == CURLE_OPERATION_TIMEDOUT && std::strstr(curlError_, "too slow") == nullptr)
    return Fail(Result::ConnectionError, "the request took longer than its limit of " + LimitSeconds(timeLimit_));
  if (code == CURLE_FILESIZE_EXCEEDED)
    return Fail(Result::DataProcessingError, "the reply is larger than " + LimitText() + " (" + std::string(curlError_) + ")");
  if (code != CURLE_OK)
    return Fail(Result::ConnectionError, WithoutTiming(curlError_[0] ? curlError_ : curl_easy_strerror(code)));
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
  if (status_ >= 300 && status_ < 400) {
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    if (location) return FollowRedirect(location);
  }
  std::string statusText = statusLine_.empty() ? "HTTP status " + std::to_string(status_) : statusLine_;
  if (status_ >= 400) return Fail(Result::ProtocolError, statusText);
  if (kind_ == Kind::Download) {
    // Nothing was written for a reply without content of its own.
    if (status_ < 200 || status_ >= 300) return Fail(Result::ProtocolError, statusText);
    // Told once the file thread has put the file in place.
    CloseEasy();
    files_->Commit(fileId_);
    return system_->Await(this);
  }
  Finish(Result::Success, "");
}

void Transfer::FollowRedirect(const std::string& target) {
  if (redirects_ >= kMaxRedirects)
    return Fail(Result::ConnectionError, "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
  if (std::string why = CheckAddress(target); !why.empty())
    return Fail(Result::ConnectionError, "redirect to " + target + " refused: " + why);
  // A form may hold a secret: it is never carried, nor its reply taken, from elsewhere.
  if (kind_ == Kind::Post && OriginOf(target) != origin_)
    return Fail(Result::ConnectionError, "redirect of a form post to " + target + " refused: another origin");
  ++redirects_;
  system_->Remove(this);
  // As browsers do: the form goes again only where the status asks for the same method.
  if (posting_ && status_ != 307 && status_ != 308) {
    posting_ = false;
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  }
  text_.clear();
  statusLine_.clear();
  status_ = 0;
  curlError_[0] = '\0';
  written_ = 0;
  if (files_) files_->Rewind(fileId_);
  if (!SetRemainingTime())
    return Fail(Result::ConnectionError, "the request took longer than its limit of " + LimitSeconds(timeLimit_));
  if (curl_easy_setopt(easy_, CURLOPT_URL, target.c_str()) != CURLE_OK || !system_->Add(this))
    return Fail(Result::ConnectionError, "could not follow the redirect to " + target);
}

void Transfer::CloseEasy() {
  if (!easy_) return;
  if (system_) system_->Remove(this);
  curl_easy_cleanup(easy_);
  easy_ = nullptr;
}

void Transfer::Fail(Result result, std::string error) {
  if (result_ != Result::InProgress) return;
  if (!files_ || result == Result::Success) return Finish(result, std::move(error));
  // Told once the temporary is gone, so the end leaves nothing behind.
  CloseEasy();
  endResult_ = result;
  endError_ = std::move(error);
  files_->Drop(fileId_, true);
  system_->Await(this);
}

void Transfer::Finish(Result result, std::string error) {
  if (result_ != Result::InProgress) return;
  CloseEasy();
  if (system_) system_->StopAwaiting(this);
  if (files_) files_->Drop(fileId_, false);
  files_ = nullptr;
  system_ = nullptr;
  result_ = result;
  error_ = std::move(error);
}

void Transfer::Release() { Finish(Result::ConnectionError, "cancelled"); }

size_t Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
  return static_cast<Transfer*>(self)->TakeBody(data, size * count);
}

size_t Transfer::TakeBody(const char* data, size_t n) {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  if (files_ && status >= 200 && status < 300) {
    // A reply without a size of its own is counted as it comes.
    if (written_ + static_cast<curl_off_t>(n) > maxBytes_) {
      dataFailed_ = true;
      dataError_ = "the reply is larger than " + LimitText();
      return 0;
    }
    if (std::optional<std::string> failure = files_->Failure(fileId_)) {
      dataFailed_ = true;
      dataError_ = *failure;
      return 0;  // anything short of n stops the transfer
    }
    // The file thread is behind (a slow disk): the reply waits rather than piling up here.
    if (files_->Pending(fileId_) >= kMaxUnwritten) {
      paused_ = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    written_ += static_cast<curl_off_t>(n);
    files_->Write(fileId_, data, n);
    return n;
  }
  if (text_.size() + n > static_cast<size_t>(kTextLimit)) {
    dataFailed_ = true;
    dataError_ = "the reply is larger than 1 MiB";
    return 0;
  }
  text_.append(data, n);
  return n;
}

size_t Transfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // Interim replies (100 Continue) come first; the last status line is the reply's own.
  if (line.substr(0, 5) == "HTTP/") static_cast<Transfer*>(self)->statusLine_ = std::string(line);
  return n;
}

std::string Transfer::LimitText() const {
  if (maxBytes_ % (1024 * 1024) == 0) return std::to_string(maxBytes_ / (1024 * 1024)) + " MiB";
  return std::to_string(maxBytes_) + " bytes";
}

}  // namespace web
