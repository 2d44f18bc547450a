// Texts the dashboard stores for the game, which are sent to every player inside JSON replies:
// well-formed UTF-8 (the JSON writer refuses anything else, and the whole catalogue reply would
// fail with it), and no control characters but the line feed.
#pragma once

#include <string>

namespace productserver {

bool IsSendableText(const std::string& text);

} // namespace productserver
