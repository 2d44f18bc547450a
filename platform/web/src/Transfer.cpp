#include "Transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "UrlPolicy.h"
#include "engine/Files.h"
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
                   curl_off_t maxBytes)
    : kind_(kind), url_(std::move(url)), path_(std::move(path)), maxBytes_(kind == Kind::Download ? maxBytes : kTextLimit) {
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
  if (kind_ == Kind::Download && !OpenPartFile()) return;
  easy_ = curl_easy_init();
  if (!easy_) return Finish(Result::ConnectionError, "could not set up a transfer");
  if (kind_ == Kind::Post) {
    body_ = Encode(easy_, pendingFields_);
    pendingFields_.clear();
    posting_ = true;
  }
  if (!Configure(url_)) return Finish(Result::ConnectionError, "could not set up a transfer");
  system_ = &system;
  if (!system_->Add(this)) Finish(Result::ConnectionError, "could not start the transfer");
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
  if (dataFailed_) return Finish(Result::DataProcessingError, dataError_);
  // curl reports a stall and the whole request's limit with one code; only a stall is
  // "too slow" (curl's clock may end the limit a moment before ours reads it).
  if (code == CURLE_OPERATION_TIMEDOUT && std::strstr(curlError_, "too slow") == nullptr)
    return Finish(Result::ConnectionError, "the request took longer than its limit of " + LimitSeconds(timeLimit_));
  if (code == CURLE_FILESIZE_EXCEEDED)
    return Finish(Result::DataProcessingError, "the reply is larger than " + LimitText() + " (" + std::string(curlError_) + ")");
  if (code != CURLE_OK)
    return Finish(Result::ConnectionError, WithoutTiming(curlError_[0] ? curlError_ : curl_easy_strerror(code)));
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
  if (status_ >= 300 && status_ < 400) {
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    if (location) return FollowRedirect(location);
  }
  std::string statusText = statusLine_.empty() ? "HTTP status " + std::to_string(status_) : statusLine_;
  if (status_ >= 400) return Finish(Result::ProtocolError, statusText);
  if (kind_ == Kind::Download) {
    // Nothing was written for a reply without content of its own.
    if (status_ < 200 || status_ >= 300) return Finish(Result::ProtocolError, statusText);
    return CompleteDownload();
  }
  Finish(Result::Success, "");
}

void Transfer::FollowRedirect(const std::string& target) {
  if (redirects_ >= kMaxRedirects)
    return Finish(Result::ConnectionError, "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
  if (std::string why = CheckAddress(target); !why.empty())
    return Finish(Result::ConnectionError, "redirect to " + target + " refused: " + why);
  // A form may hold a secret: it is never carried, nor its reply taken, from elsewhere.
  if (kind_ == Kind::Post && OriginOf(target) != origin_)
    return Finish(Result::ConnectionError, "redirect of a form post to " + target + " refused: another origin");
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
  if (fd_ >= 0 && (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0))
    return Finish(Result::DataProcessingError, "cannot write " + path_ + ": " + std::strerror(errno));
  if (!SetRemainingTime())
    return Finish(Result::ConnectionError, "the request took longer than its limit of " + LimitSeconds(timeLimit_));
  if (curl_easy_setopt(easy_, CURLOPT_URL, target.c_str()) != CURLE_OK || !system_->Add(this))
    return Finish(Result::ConnectionError, "could not follow the redirect to " + target);
}

void Transfer::Finish(Result result, std::string error) {
  if (result_ != Result::InProgress) return;
  if (easy_) {
    if (system_) system_->Remove(this);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  system_ = nullptr;
  DropPartFile();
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
  if (fd_ >= 0 && status >= 200 && status < 300) {
    // A reply without a size of its own is counted as it comes.
    if (written_ + static_cast<curl_off_t>(n) > maxBytes_) {
      dataFailed_ = true;
      dataError_ = "the reply is larger than " + LimitText();
      return 0;
    }
    written_ += static_cast<curl_off_t>(n);
    size_t done = 0;
    while (done < n) {
      ssize_t w = write(fd_, data + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        dataFailed_ = true;
        dataError_ = "cannot write " + path_ + ": " + std::strerror(w < 0 ? errno : ENOSPC);
        return 0;  // anything short of n stops the transfer
      }
      done += static_cast<size_t>(w);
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

namespace {

// The partial files of the downloads running now (all on the main thread).
std::set<std::string>& ActivePartFiles() {
  static std::set<std::string> active;
  return active;
}

// A download cut off by a crash or a kill leaves "<file>.part-XXXXXX" behind; the next
// download of the same file removes such leftovers, never one that a running download writes.
void RemoveLeftoverParts(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".part-";
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (ActivePartFiles().count(it->path().string()) != 0) continue;
    fs::remove(it->path(), ec);
  }
}

}  // namespace

bool Transfer::OpenPartFile() {
  RemoveLeftoverParts(path_);
  std::string name = path_ + ".part-XXXXXX";
  int fd = mkostemp(name.data(), O_CLOEXEC);  // a fresh name, created exclusively
  if (fd < 0) {
    Finish(Result::DataProcessingError, "cannot write " + path_ + ": " + std::strerror(errno));
    return false;
  }
  fd_ = fd;
  partPath_ = name;
  ActivePartFiles().insert(partPath_);
  return true;
}

void Transfer::DropPartFile() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!partPath_.empty()) unlink(partPath_.c_str());
  ActivePartFiles().erase(partPath_);
  partPath_.clear();
}

void Transfer::CompleteDownload() {
  int fd = fd_;
  fd_ = -1;
  std::string error;
  if (close(fd) != 0) error = std::strerror(errno);
  ActivePartFiles().erase(partPath_);
  if (error.empty() && engine::Files::Rename(partPath_, path_, &error)) {
    partPath_.clear();
    return Finish(Result::Success, "");
  }
  Finish(Result::DataProcessingError, "cannot write " + path_ + ": " + error);
}

}  // namespace web
