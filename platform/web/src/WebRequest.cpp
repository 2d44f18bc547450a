#include "web/WebRequest.h"

#include "Transfer.h"
#include "engine/ProcessState.h"

namespace web {
namespace {

constexpr double kDefaultStallLimit = 60.0;
double stallLimit = kDefaultStallLimit;
const bool kReset = engine::OnProcessReset([] { stallLimit = kDefaultStallLimit; });

std::shared_ptr<WebRequest> Begin(Transfer::Kind kind, std::string url, std::vector<FormField> fields,
                                  std::string path) {
  auto t = std::make_shared<Transfer>(kind, std::move(url), std::move(fields), std::move(path));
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
  return "Unknown";
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return Begin(Transfer::Kind::Get, std::move(url), {}, {});
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<FormField> fields) {
  return Begin(Transfer::Kind::Post, std::move(url), std::move(fields), {});
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::string path) {
  return Begin(Transfer::Kind::Download, std::move(url), {}, std::move(path));
}

void SetStallLimit(double seconds) { stallLimit = seconds > 0 ? seconds : kDefaultStallLimit; }
double StallLimit() { return stallLimit; }

}  // namespace web
