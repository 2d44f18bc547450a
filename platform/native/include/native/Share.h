// The share sheet and the store's review prompt.
#pragma once

#include <functional>
#include <string>

namespace native {

enum class ShareResult { Shared, Cancelled, Failed };

class Share {
 public:
  // Puts the text on the clipboard; `done` hears the result on a later frame.
  static void Text(const std::string& text, std::function<void(ShareResult)> done);
  // The store's review prompt: on a desktop, the rating address opened (Addresses::Open).
  static void RequestReview(const std::string& rateAddress);
};

}  // namespace native
