// A text the dashboard's form posts for the game: whatever the check lets through must go into
// the JSON replies every player gets without the writer refusing it.
#include "FuzzSupport.h"
#include "admin/SendableText.h"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  if (!productserver::IsSendableText(text)) return 0;
  try {
    const std::string sent = nlohmann::json{{"PromoMessage", text}}.dump();
    if (nlohmann::json::parse(sent)["PromoMessage"].get<std::string>() != text)
      fuzz::Scratch::Fail("a text that comes back changed");
  } catch (const nlohmann::json::exception&) {
    fuzz::Scratch::Fail("a text let through that the JSON writer refuses");
  }
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7f) fuzz::Scratch::Fail("a control character let through");
  return 0;
}
