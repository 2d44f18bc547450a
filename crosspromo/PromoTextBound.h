// Promotional texts come from the server and are drawn in small views: each is kept to a
// bounded length, cut at a word, before it is stored.
#pragma once

#include <cstddef>
#include <string>

namespace TolvarInteractive::TolvarAds {

inline constexpr std::size_t kMaxPromoTextCharacters = 300;

// `text` when it has at most kMaxPromoTextCharacters characters (UTF-8 code points);
// otherwise its start up to the last white space within that many characters, with the
// white space dropped, or the bare first characters when the start holds none. A cut
// never splits a character.
std::string BoundPromoText(std::string text);

}  // namespace TolvarInteractive::TolvarAds
