/*
 * Carries one request through the browser's fetch, from address check to a single final result.
 * Start checks the address, registers the transfer with the world's WebSystem and hands the
 * browser callbacks that carry this object as user data. Progress calls only update counters and a
 * flag; the per-frame Check turns those, and the clocks, into failures. Done judges the completed
 * reply and either keeps its text or writes the download. Each ending goes through Finish, which
 * accepts the first result and ignores later ones.
 */
#include "FetchTransfer.h"

#include <emscripten.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../FileOps.h"
#include "../UrlPolicy.h"
#include "engine/Files.h"
#include "engine/World.h"
#include "web/WebSystem.h"

namespace web {
namespace {

// Percent-encodes every byte outside letters, digits and "-._~", so a "&" or "=" inside a form
// value cannot split the field: "a b&c" becomes "a%20b%26c".
std::string Escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would be an invalid argument to isalnum and a negative index
  // into hex.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

// The address the browser ended on after its redirects (empty if it does not say).
EM_JS(char*, trooper_fetch_final_url, (int id), {
  var xhr = (typeof Fetch !== 'undefined' && Fetch.xhrs) ? Fetch.xhrs[id - 1] : null;
  var url = (xhr && xhr.responseURL) ? xhr.responseURL : "";
  var n = lengthBytesUTF8(url) + 1;
  var p = _malloc(n);
  stringToUTF8(url, p, n);
  return p;
});

}  // namespace

// Sends nothing; Start does that. options.maxBytes counts only for a download, other kinds are
// bound by kTextLimit.
Transfer::Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path,
                   DownloadOptions options)
    : kind_(kind),
      url_(std::move(url)),
      path_(std::move(path)),
      maxBytes_(kind == Kind::Download ? options.maxBytes : kTextLimit),
      makeFolder_(std::move(options.makeFolder)),
      checkTarget_(std::move(options.checkTarget)),
      fields_(std::move(fields)) {}

// Destroying a running transfer cancels it; after a result is set this does nothing.
Transfer::~Transfer() { Release(); }

void Transfer::Start() {
  engine::World* world = engine::World::Current();
  if (!world) return Finish(Result::ConnectionError, "no world is running to carry the request");
  WebSystem& system = world->GetOrAddSystem<WebSystem>();
  // Refused before system_ and fetch_ are set, so Finish has nothing to unregister or close.
  if (std::string why = CheckAddress(url_); !why.empty()) return Finish(Result::ConnectionError, why);
  origin_ = OriginOf(url_);
  timeLimit_ = TimeLimit(kind_ == Kind::Download ? TimeLimitKind::Download : TimeLimitKind::Reply);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = this;
  attr.onsuccess = &Transfer::OnSuccess;
  attr.onerror = &Transfer::OnError;
  attr.onprogress = &Transfer::OnProgress;
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (kind_ == Kind::Post) {
    std::strcpy(attr.requestMethod, "POST");
    for (size_t i = 0; i < fields_.size(); ++i) {
      // Fields a="x y" and b="1" give "a=x%20y&b=1".
      if (i) body_ += '&';
      body_ += Escape(fields_[i].name) + "=" + Escape(fields_[i].value);
    }
    fields_.clear();
    attr.requestHeaders = kFormHeaders;
    // The fetch keeps this pointer rather than a copy, so the body is a member and must stay
    // unchanged until the request ends.
    attr.requestData = body_.data();
    attr.requestDataSize = body_.size();
  } else {
    std::strcpy(attr.requestMethod, "GET");
  }
  system_ = &system;
  // Both clocks start together, so a server that never sends a byte also runs into the stall
  // limit.
  lastProgress_ = started_ = std::chrono::steady_clock::now();
  system_->Add(this);
  fetch_ = emscripten_fetch(&attr, url_.c_str());
  // Already registered by now, so Finish also takes the transfer off the system's list.
  if (!fetch_) Finish(Result::ConnectionError, "could not start the transfer");
}

void Transfer::OnSuccess(emscripten_fetch_t* f) { static_cast<Transfer*>(f->userData)->Done(f, true); }
void Transfer::OnError(emscripten_fetch_t* f) { static_cast<Transfer*>(f->userData)->Done(f, false); }

void Transfer::OnProgress(emscripten_fetch_t* f) {
  auto* t = static_cast<Transfer*>(f->userData);
  if (t->fetch_ != f) return;
  const std::uint64_t loaded = f->dataOffset + f->numBytes;
  // Only a changed byte count resets the stall clock; a repeated progress call with the same count
  // does not.
  if (loaded != t->seen_) t->lastProgress_ = std::chrono::steady_clock::now();
  t->seen_ = loaded;
  // An announced size past the bound fails before the body is taken in, as does a count.
  const auto bound = static_cast<std::uint64_t>(t->maxBytes_);
  // Sets a flag only; the next Check closes the fetch, outside this callback. Replies other than
  // 2xx are measured in Done instead.
  if (f->status >= 200 && f->status < 300 && (f->totalBytes > bound || loaded > bound)) t->overLimit_ = true;
}

void Transfer::Check(std::chrono::steady_clock::time_point now) {
  if (result_ != Result::InProgress) return;
  if (overLimit_) return Finish(Result::DataProcessingError, "the reply is larger than " + LimitText());
  // Counts from the start, so a slow but steady transfer ends here even though it never stalls.
  if (std::chrono::duration<double>(now - started_).count() > timeLimit_) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g s", timeLimit_);
    return Finish(Result::ConnectionError, std::string("the request took longer than its limit of ") + limit);
  }
  const double idle = std::chrono::duration<double>(now - lastProgress_).count();
  if (idle > StallLimit())
    Finish(Result::ConnectionError, "Operation too slow: no data for " + std::to_string(static_cast<long>(std::ceil(StallLimit()))) + " seconds");
}

void Transfer::Done(emscripten_fetch_t* f, bool ok) {
  if (fetch_ != f || result_ != Result::InProgress) return;
  status_ = f->status;
  // Status 0 means that no HTTP reply was obtained.
  if (status_ == 0) return Finish(Result::ConnectionError, std::string("could not connect to ") + url_);
  // The browser followed any redirect; the address it ended on must pass the rule too.
  if (char* final = trooper_fetch_final_url(static_cast<int>(f->id))) {
    // Copied first, because the buffer was allocated with _malloc on the JavaScript side and is
    // freed here.
    std::string last(final);
    std::free(final);
    if (!last.empty() && last != url_)
      if (std::string why = CheckAddress(last); !why.empty())
        return Finish(Result::ConnectionError, "redirect to " + last + " refused: " + why);
    // A form may hold a secret: no reply to it is taken from another origin.
    if (!last.empty() && kind_ == Kind::Post && OriginOf(last) != origin_)
      return Finish(Result::ConnectionError, "redirect of a form post to " + last + " refused: another origin");
  }
  // An error reply to a download is kept as text, not written to the file, so it gets the text
  // bound.
  const bool download = kind_ == Kind::Download && ok;
  const auto bound = static_cast<std::uint64_t>(download ? maxBytes_ : kTextLimit);
  if (f->numBytes > bound) return Finish(Result::DataProcessingError, "the reply is larger than " + LimitText());
  std::string bytes(f->data ? f->data : "", f->data ? static_cast<size_t>(f->numBytes) : 0);
  std::string statusText = f->statusText[0] ? "HTTP " + std::to_string(status_) + " " + f->statusText
                                            : "HTTP status " + std::to_string(status_);
  if (!ok) {
    text_ = std::move(bytes);
    // A 404 is a ProtocolError; a failed reply below 400 is a ConnectionError. The body is in
    // text_ either way.
    if (status_ >= 400) return Finish(Result::ProtocolError, statusText);
    return Finish(Result::ConnectionError, statusText);
  }
  if (kind_ == Kind::Download) {
    std::string error;
    // Folders are made only once a good reply is in memory, so a failed request leaves none
    // behind.
    if (!makeFolder_.empty()) {
      ReportFileOp(FileOp::MakeFolder, makeFolder_);
      if (!engine::Files::MakeDirs(makeFolder_))
        return Finish(Result::DataProcessingError, "cannot make the folder " + makeFolder_);
    }
    // Asked after the folder exists and just before the write; a non-empty answer is the reason
    // for refusal.
    if (checkTarget_) {
      if (std::string why = checkTarget_(path_); !why.empty()) return Finish(Result::DataProcessingError, why);
    }
    ReportFileOp(FileOp::Create, path_);
    if (!engine::Files::WriteAtomic(path_, bytes, &error)) return Finish(Result::DataProcessingError, "cannot write " + path_ + ": " + error);
    return Finish(Result::Success, "");
  }
  text_ = std::move(bytes);
  Finish(Result::Success, "");
}

void Transfer::Finish(Result result, std::string error) {
  // The first result stands: a later cancel or callback cannot replace it.
  if (result_ != Result::InProgress) return;
  result_ = result;
  error_ = std::move(error);
  if (system_) system_->Remove(this);
  system_ = nullptr;
  if (fetch_) {
    emscripten_fetch_t* f = fetch_;
    // Cleared before the close, since closing a running fetch can call OnError; Done then sees
    // another fetch_ and returns.
    fetch_ = nullptr;
    emscripten_fetch_close(f);  // aborts one still running
  }
}

void Transfer::Release() { Finish(Result::ConnectionError, "cancelled"); }

std::string Transfer::LimitText() const {
  const std::int64_t bound = kind_ == Kind::Download ? maxBytes_ : kTextLimit;
  // 1048576 reads "1 MiB", while 1500000 reads "1500000 bytes".
  if (bound % (1024 * 1024) == 0) return std::to_string(bound / (1024 * 1024)) + " MiB";
  return std::to_string(bound) + " bytes";
}

}  // namespace web
