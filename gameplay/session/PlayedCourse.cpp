#include "gameplay/session/PlayedCourse.h"

#include <charconv>

#include "core/Enums.h"
#include "core/LUDSettings.h"
#include "engine/SceneFile.h"
#include "gameplay/session/GameManager.h"

namespace TolvarInteractive::Ludora::GameController {

namespace {

constexpr std::string_view kLevelTemplate = "GamePlay/Level";
constexpr std::string_view kSurvivalTemplate = "GamePlay/Survival";
constexpr std::string_view kThemeTemplate = "GamePlay/Themes/Theme";
constexpr int kLastTheme = 3;  // the main menu sells four; past them the controller reports it

// The number of a copy named as its template ("Level3" of "GamePlay/Level3" with the
// prefix "GamePlay/Level"), else -1.
int NumberOf(const std::string& name, const std::string& templatePath, std::string_view prefix) {
  const std::string_view path = templatePath;
  if (!path.starts_with(prefix) || name != path.substr(path.rfind('/') + 1)) return -1;
  const std::string_view digits = path.substr(prefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() && number >= 0 ? number : -1;
}

}  // namespace

bool BuildsCourseCopy(const std::string& name, const std::string& templatePath) {
  const GameManager& gm = GameManager::Instance();
  // The background shown is the session's whatever the level.
  if (const int theme = NumberOf(name, templatePath, kThemeTemplate); theme >= 0)
    return gm.BackGroundValue < 0 || gm.BackGroundValue > kLastTheme || theme == gm.BackGroundValue;
  const int level = NumberOf(name, templatePath, kLevelTemplate);
  const bool survival = templatePath == kSurvivalTemplate;
  if (level <= 0 && !survival) return true;
  using TolvarInteractive::Shared::GameMode;
  using TolvarInteractive::Shared::Scenes;
  if (gm.SessionStartScene == Scenes::GamePlay) return true;
  if (gm.CurrentGameMode == GameMode::SurvivalMode) return survival;
  if (gm.CurrentLevel < 1 || gm.CurrentLevel > Settings::LUDSettings::GetPlayableLevels()) return true;
  return level == gm.CurrentLevel;
}

}  // namespace TolvarInteractive::Ludora::GameController
