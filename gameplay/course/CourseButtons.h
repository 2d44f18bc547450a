// The course's virtual buttons, named once. The on-screen controls (the designers'
// Characters/Controls template), the soldier's controller and the scripted player all
// go by these names.
#pragma once

namespace course {

inline constexpr const char* kJumpButton = "Jump";
inline constexpr const char* kRotateBackButton = "RotateBack";
inline constexpr const char* kRotateFrontButton = "RotateFront";
// The failed panel's retry (its button carries a shortcut for it).
inline constexpr const char* kRetryButton = "Retry";

// The desktop keys for them, in the current world: Space jumps; Left or A rotates back;
// Right or D rotates front; Enter or R retries a lost level. The keys stay bound for the
// world's life.
void BindCourseKeys();

}  // namespace course
