#include "CurlJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "UrlPolicy.h"

namespace web {
namespace {

std::string EncodeForm(const std::vector<FormField>& fields) {
  std::string out;
  auto escape = [&](const std::string& s) {
    // The handle argument is ignored by the libcurl versions we build with.
    char* e = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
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

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

}  // namespace

CurlJob::CurlJob(JobSpec spec) : spec_(std::move(spec)) {
  if (spec_.kind != TransferKind::Download) spec_.maxBytes = kTextLimit;
}

CurlJob::~CurlJob() {
  if (easy_) curl_easy_cleanup(easy_);
}

std::optional<Outcome> CurlJob::Begin() {
  origin_ = OriginOf(spec_.url);
  if (spec_.kind == TransferKind::Download) {
    std::string error;
    if (!spec_.makeFolder.empty() && !MakeFolder(spec_.makeFolder, &error))
      return End(Result::DataProcessingError, error);
    // Asked once the folder exists and before anything is written in it, so that a link
    // planted on the way is seen.
    if (spec_.checkTarget) {
      if (std::string why = spec_.checkTarget(spec_.path); !why.empty()) return End(Result::DataProcessingError, why);
    }
    if (!file_.Open(spec_.path, &error)) return End(Result::DataProcessingError, error);
  }
  easy_ = curl_easy_init();
  if (!easy_) return End(Result::ConnectionError, "could not set up a transfer");
  if (spec_.kind == TransferKind::Post) {
    body_ = EncodeForm(spec_.fields);
    spec_.fields.clear();
    posting_ = true;
  }
  if (!Configure(spec_.url)) return End(Result::ConnectionError, "could not set up a transfer");
  return std::nullopt;
}

bool CurlJob::Configure(const std::string& address) {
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
  set(CURLOPT_LOW_SPEED_TIME, spec_.stallSeconds);
  set(CURLOPT_WRITEFUNCTION, &CurlJob::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &CurlJob::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  // A reply that announces its size fails before its body is read.
  set(CURLOPT_MAXFILESIZE_LARGE, spec_.maxBytes);
  ok = ok && SetRemainingTime();
  if (posting_) {
    set(CURLOPT_POSTFIELDS, body_.c_str());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
  }
  return ok;
}

bool CurlJob::SetRemainingTime() {
  const double left =
      spec_.timeLimit - std::chrono::duration<double>(std::chrono::steady_clock::now() - spec_.started).count();
  if (left <= 0) return false;
  // At least one millisecond: 0 would turn curl's limit off.
  const long ms = std::max(1L, static_cast<long>(std::ceil(left * 1000)));
  return curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, ms) == CURLE_OK;
}

std::optional<Outcome> CurlJob::OnDone(CURLcode code) {
  if (dataFailed_) return End(Result::DataProcessingError, dataError_);
  // curl reports a stall and the whole request's limit with one code; only a stall is
  // "too slow" (curl's clock may end the limit a moment before ours reads it).
  if (code == CURLE_OPERATION_TIMEDOUT && std::strstr(curlError_, "too slow") == nullptr)
    return End(Result::ConnectionError, "the request took longer than its limit of " + SecondsText(spec_.timeLimit));
  if (code == CURLE_FILESIZE_EXCEEDED)
    return End(Result::DataProcessingError, "the reply is larger than " + LimitText() + " (" + std::string(curlError_) + ")");
  if (code != CURLE_OK)
    return End(Result::ConnectionError, WithoutTiming(curlError_[0] ? curlError_ : curl_easy_strerror(code)));
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
  if (status_ >= 300 && status_ < 400) {
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    if (location) return FollowRedirect(location);
  }
  std::string statusText = statusLine_.empty() ? "HTTP status " + std::to_string(status_) : statusLine_;
  if (status_ >= 400) return End(Result::ProtocolError, statusText);
  if (spec_.kind == TransferKind::Download) {
    // Nothing was written for a reply without content of its own.
    if (status_ < 200 || status_ >= 300) return End(Result::ProtocolError, statusText);
    std::string error;
    if (!file_.Commit(&error)) return End(Result::DataProcessingError, error);
  }
  return End(Result::Success, "");
}

std::optional<Outcome> CurlJob::FollowRedirect(const std::string& target) {
  if (redirects_ >= kMaxRedirects)
    return End(Result::ConnectionError, "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
  if (std::string why = CheckAddress(target); !why.empty())
    return End(Result::ConnectionError, "redirect to " + target + " refused: " + why);
  // A form may hold a secret: it is never carried, nor its reply taken, from elsewhere.
  if (spec_.kind == TransferKind::Post && OriginOf(target) != origin_)
    return End(Result::ConnectionError, "redirect of a form post to " + target + " refused: another origin");
  ++redirects_;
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
  std::string error;
  if (file_.isOpen() && !file_.Rewind(&error)) return End(Result::DataProcessingError, error);
  if (!SetRemainingTime())
    return End(Result::ConnectionError, "the request took longer than its limit of " + SecondsText(spec_.timeLimit));
  if (curl_easy_setopt(easy_, CURLOPT_URL, target.c_str()) != CURLE_OK)
    return End(Result::ConnectionError, "could not follow the redirect to " + target);
  return std::nullopt;
}

Outcome CurlJob::End(Result result, std::string error) {
  if (result != Result::Success) file_.Drop();
  Outcome out;
  out.result = result;
  out.status = status_;
  out.error = std::move(error);
  out.text = std::move(text_);
  return out;
}

size_t CurlJob::OnBody(char* data, size_t size, size_t count, void* self) {
  return static_cast<CurlJob*>(self)->TakeBody(data, size * count);
}

size_t CurlJob::TakeBody(const char* data, size_t n) {
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  if (file_.isOpen() && status >= 200 && status < 300) {
    // A reply without a size of its own is counted as it comes.
    if (written_ + static_cast<curl_off_t>(n) > spec_.maxBytes) {
      dataFailed_ = true;
      dataError_ = "the reply is larger than " + LimitText();
      return 0;
    }
    written_ += static_cast<curl_off_t>(n);
    if (!file_.Write(data, n, &dataError_)) {
      dataFailed_ = true;
      return 0;  // anything short of n stops the transfer
    }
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

size_t CurlJob::OnHeader(char* data, size_t size, size_t count, void* self) {
  size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // Interim replies (100 Continue) come first; the last status line is the reply's own.
  if (line.substr(0, 5) == "HTTP/") static_cast<CurlJob*>(self)->statusLine_ = std::string(line);
  return n;
}

std::string CurlJob::LimitText() const {
  if (spec_.maxBytes % (1024 * 1024) == 0) return std::to_string(spec_.maxBytes / (1024 * 1024)) + " MiB";
  return std::to_string(spec_.maxBytes) + " bytes";
}

}  // namespace web
