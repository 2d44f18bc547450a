// The product server's analytics batch: an input is a batch body as a device sent it. A batch
// is read whole or not at all, within its bounds, each event of a known kind.
#include "Analytics.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<productserver::AnalyticsRow> rows;
  std::string why;
  const bool ok = productserver::ParseAnalyticsBatch(fuzz::Bytes(data, size), rows, why);
  if (!ok && (why.empty() || !rows.empty())) fuzz::Scratch::Fail("a refused batch without a reason, or with rows");
  if (rows.size() > productserver::kMaxBatchEvents) fuzz::Scratch::Fail("more events than the bound");
  for (const auto& r : rows) {
    if (r.kind != "session_start" && r.kind != "progression" && r.kind != "ad") fuzz::Scratch::Fail("an unknown kind");
    if (r.day.size() != 10 || r.line.size() > productserver::kMaxEventLine) fuzz::Scratch::Fail("a bad day or line");
  }
  return 0;
}
