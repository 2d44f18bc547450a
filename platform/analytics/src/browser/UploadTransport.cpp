#include "UploadTransport.h"

// A browser follows redirects on its own and would carry the signed batch on to wherever one
// points, which the uploader must never do; so batches stay in the outbox on the device.
namespace analytics::detail {

std::string UploadUnavailableReason() {
  return "the browser build does not upload (a browser cannot refuse a redirect of the signed batch)";
}

long PostBatch(const BatchPost&) { return 0; }

}  // namespace analytics::detail
