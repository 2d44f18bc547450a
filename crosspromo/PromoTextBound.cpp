#include "crosspromo/PromoTextBound.h"

namespace TolvarInteractive::TolvarAds {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string BoundPromoText(std::string text) {
  // The byte where character number kMaxPromoTextCharacters + 1 starts, if there is one.
  std::size_t characters = 0, end = 0;
  for (; end < text.size(); ++end) {
    if (Continuation(text[end])) continue;
    if (characters == kMaxPromoTextCharacters) break;
    ++characters;
  }
  if (end >= text.size()) return text;
  // A blank right after the cut ends a word there too.
  std::size_t cut = end;
  if (!Blank(text[end])) {
    std::size_t space = end;
    while (space > 0 && !Blank(text[space - 1])) --space;
    if (space > 0) cut = space - 1;
  }
  while (cut > 0 && Blank(text[cut - 1])) --cut;
  text.resize(cut);
  return text;
}

}  // namespace TolvarInteractive::TolvarAds
