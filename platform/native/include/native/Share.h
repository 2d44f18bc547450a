// The share sheet and the store's review prompt.
//
// A desktop has no share sheet: the text goes to the clipboard and the answer is Copied,
// so the game can say so rather than thank for a share that never happened. Shared is
// the answer of a device's own share sheet only.
#pragma once

#include <functional>
#include <string>

namespace native {

enum class ShareResult { Shared, Copied, Cancelled, Failed };

class Share {
 public:
  // Shares the text (on a desktop: puts it on the clipboard); `done` hears the result on
  // a later frame.
  static void Text(const std::string& text, std::function<void(ShareResult)> done);
  // What the clipboard holds (headless runs keep a clipboard of their own).
  static std::string ClipboardText();
  // The store's review prompt: on a desktop, the rating address opened (Addresses::Open).
  // True when an address was handed to the handler.
  static bool RequestReview(const std::string& rateAddress);
  // A desktop: no share sheet, no store application; addresses open in the browser.
  static bool IsDesktop();
};

}  // namespace native
