#include "Transfer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "UrlPolicy.h"
#include "engine/World.h"
#include "web/WebSystem.h"

namespace web {

Transfer::Transfer(Kind kind, std::string url, std::vector<FormField> fields, std::string path,
                   DownloadOptions options)
    : url_(url) {
  spec_.kind = kind;
  spec_.url = std::move(url);
  spec_.fields = std::move(fields);
  spec_.path = std::move(path);
  spec_.maxBytes = kind == Kind::Download ? options.maxBytes : kTextLimit;
  spec_.makeFolder = std::move(options.makeFolder);
  spec_.checkTarget = std::move(options.checkTarget);
}

Transfer::~Transfer() { Release(); }

void Transfer::Start() {
  engine::World* world = engine::World::Current();
  if (!world) return Finish(Result::ConnectionError, "no world is running to carry the request");
  WebSystem& system = world->GetOrAddSystem<WebSystem>();  // also readies curl
  if (std::string why = CheckAddress(url_); !why.empty()) return Finish(Result::ConnectionError, why);
  // The settings as they are now: the transfer thread never reads them.
  // curl counts the stall in whole seconds; never 0, which would turn the check off.
  spec_.stallSeconds = std::max(1L, static_cast<long>(std::ceil(StallLimit())));
  spec_.timeLimit = TimeLimit(spec_.kind == Kind::Download ? TimeLimitKind::Download : TimeLimitKind::Reply);
  spec_.started = std::chrono::steady_clock::now();
  job_ = std::make_unique<CurlJob>(std::move(spec_));
  system_ = &system;
  if (!system.Add(this)) {
    system_ = nullptr;
    job_.reset();
    Finish(Result::ConnectionError, "could not start the transfer");
  }
}

void Transfer::Deliver(Outcome outcome) {
  if (result_ != Result::InProgress) return;
  system_ = nullptr;  // the system has let it go
  status_ = outcome.status;
  text_ = std::move(outcome.text);
  result_ = outcome.result;
  error_ = std::move(outcome.error);
}

void Transfer::Finish(Result result, std::string error) {
  if (result_ != Result::InProgress) return;
  if (system_) system_->Remove(this);
  system_ = nullptr;
  result_ = result;
  error_ = std::move(error);
}

void Transfer::Release() { Finish(Result::ConnectionError, "cancelled"); }

}  // namespace web
