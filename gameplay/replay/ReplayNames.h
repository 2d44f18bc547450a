// Names the recorder and the player of replays share.
#pragma once

#include "gameplay/course/CourseButtons.h"
#include "gameplay/replay/ReplayFile.h"

namespace replay {

inline constexpr const char* kGamePlayScene = "GamePlay";
// The course's buttons in the order of the first inputs of a replay (Input::Jump...).
inline constexpr const char* kButtonNames[kButtonCount] = {course::kJumpButton, course::kRotateBackButton,
                                                           course::kRotateFrontButton};

}  // namespace replay
