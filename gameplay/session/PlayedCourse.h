// The gameplay scene holds a copy of every level's course ("Level1" ... of
// "GamePlay/Level1" ...), the survival course ("Survival") and the four background themes
// ("Theme0" ... of "GamePlay/Themes/Theme0" ...), but a load plays one course in one
// theme. The session says which before the scene is read, so the others are left out of
// the build (engine::SetSceneCopyFilter): a checkpoint hop rebuilds one course, not all.
//
// No course is left out when the scene is opened on its own (its own start level
// decides, which is only known once it is built) or when the session's level is one the
// controller would correct; no theme when the session's is not one of the four.
#pragma once

#include <string>

namespace TolvarInteractive::Ludora::GameController {

// Whether the scene copy `name` of template `templatePath` is built for the session.
bool BuildsCourseCopy(const std::string& name, const std::string& templatePath);

}  // namespace TolvarInteractive::Ludora::GameController
