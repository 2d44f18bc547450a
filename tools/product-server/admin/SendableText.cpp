/*
 * Walks the bytes once, decoding one UTF-8 character at a time, and gives up at the first that
 * breaks a rule; empty text passes.
 */
#include "SendableText.h"

namespace productserver {

bool IsSendableText(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned c = *p;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\n') || c == 0x7f) return false;
      ++p;
      continue;
    }
    int more = 0;
    unsigned code = 0, least = 0;
    if ((c & 0xe0) == 0xc0) more = 1, code = c & 0x1f, least = 0x80;
    else if ((c & 0xf0) == 0xe0) more = 2, code = c & 0x0f, least = 0x800;
    else if ((c & 0xf8) == 0xf0) more = 3, code = c & 0x07, least = 0x10000;
    else return false;
    // A lead byte too near the end is refused before p[i] is read.
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3f);
    }
    // `least` catches overlong forms: c0 80 decodes to 0, below 0x80.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || (code >= 0x80 && code < 0xa0))
      return false;
    p += more + 1;
  }
  return true;
}

} // namespace productserver
