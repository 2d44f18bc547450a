// Tells the page that hosts the game (the browser build) what just happened: a scene
// shown, a button pressed, an advertisement or a video picture shown. The page's own
// checks read these; a desktop build ignores them.
#pragma once

#include <string_view>

namespace engine::PageReport {

void Note(std::string_view what);

}  // namespace engine::PageReport
