// How one batch reaches the server: libcurl natively; in the browser build no upload at all
// (src/browser). Kept apart so the uploader's bookkeeping is the same in both.
#pragma once

#include <functional>
#include <string>

namespace analytics::detail {

struct BatchPost {
  std::string url;
  std::string signature;
  const std::string* body = nullptr;
  long timeoutSeconds = 30;
  // Polled during the transfer; true ends it early.
  std::function<bool()> cancelled;
};

// Empty where batches can be sent; else why they cannot (the uploader then sends nothing).
std::string UploadUnavailableReason();
// The HTTP status of the reply, or 0 when none came (or it was not our server's answer).
long PostBatch(const BatchPost& post);

}  // namespace analytics::detail
