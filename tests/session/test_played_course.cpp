// Which of the gameplay scene's course and theme copies a load builds, from the session alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/WorldFixture.h"
#include "core/Enums.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/PlayedCourse.h"

namespace {

using TolvarInteractive::Ludora::GameController::BuildsCourseCopy;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::Scenes;

struct CopyCase {
  const char* what;
  Scenes from;
  GameMode mode;
  int level;
  int theme;
  const char* name;
  const char* templatePath;
  bool built;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }

class PlayedCourseTest : public testing_support::WorldTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(PlayedCourseTest, BuildsTheCourseTheSessionPlays) {
  const CopyCase& c = GetParam();
  GameManager& gm = GameManager::Instance();
  gm.SessionStartScene = c.from;
  gm.CurrentGameMode = c.mode;
  gm.CurrentLevel = c.level;
  gm.BackGroundValue = c.theme;
  EXPECT_EQ(BuildsCourseCopy(c.name, c.templatePath), c.built);
}

constexpr Scenes kMenu = Scenes::LevelSelection;
constexpr GameMode kLevelsMode = GameMode::LevelMode, kSurvival = GameMode::SurvivalMode;

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayedCourseTest,
    testing::Values(
        CopyCase{"the level played", kMenu, kLevelsMode, 3, 0, "Level3", "GamePlay/Level3", true},
        CopyCase{"another level", kMenu, kLevelsMode, 3, 0, "Level4", "GamePlay/Level4", false},
        CopyCase{"a level whose number starts the same", kMenu, kLevelsMode, 1, 0, "Level10", "GamePlay/Level10", false},
        CopyCase{"the survival course in a level", kMenu, kLevelsMode, 3, 0, "Survival", "GamePlay/Survival", false},
        CopyCase{"the survival course in a run", kMenu, kSurvival, 3, 0, "Survival", "GamePlay/Survival", true},
        CopyCase{"a level in a survival run", kMenu, kSurvival, 3, 0, "Level3", "GamePlay/Level3", false},
        // The scene opened on its own: its own start level decides once it is built.
        CopyCase{"the scene opened on its own", Scenes::GamePlay, kLevelsMode, 3, 0, "Level4", "GamePlay/Level4", true},
        // A level the controller corrects (to the first or the last) keeps every course.
        CopyCase{"no level", kMenu, kLevelsMode, 0, 0, "Level4", "GamePlay/Level4", true},
        CopyCase{"a level past the last", kMenu, kLevelsMode, 11, 0, "Level4", "GamePlay/Level4", true},
        // Only the course copies as the scene names them.
        CopyCase{"a character", kMenu, kLevelsMode, 3, 0, "Soldier1", "Characters/Soldier", true},
        CopyCase{"a level copy under another name", kMenu, kLevelsMode, 3, 0, "Spare", "GamePlay/Level4", true},
        CopyCase{"a level template with no number", kMenu, kLevelsMode, 3, 0, "Levelx", "GamePlay/Levelx", true},
        // The session's background, in a level or a run, and on the scene opened on its own.
        CopyCase{"the theme shown", kMenu, kLevelsMode, 3, 2, "Theme2", "GamePlay/Themes/Theme2", true},
        CopyCase{"another theme", kMenu, kLevelsMode, 3, 2, "Theme0", "GamePlay/Themes/Theme0", false},
        CopyCase{"another theme in a run", kMenu, kSurvival, 3, 1, "Theme3", "GamePlay/Themes/Theme3", false},
        CopyCase{"another theme on the scene alone", Scenes::GamePlay, kLevelsMode, 3, 1, "Theme3",
                 "GamePlay/Themes/Theme3", false},
        CopyCase{"a theme past the four", kMenu, kLevelsMode, 3, 7, "Theme0", "GamePlay/Themes/Theme0", true}),
    [](const testing::TestParamInfo<CopyCase>& info) {
      std::string name = info.param.what;
      std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
      return name;
    });

}  // namespace
