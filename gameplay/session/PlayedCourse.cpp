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

// The level number of a level course's copy ("Level3" of "GamePlay/Level3"), else 0.
int LevelOf(const std::string& name, const std::string& templatePath) {
  const std::string_view path = templatePath;
  if (!path.starts_with(kLevelTemplate) || name != path.substr(path.rfind('/') + 1)) return 0;
  const std::string_view digits = path.substr(kLevelTemplate.size());
  int level = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  return error == std::errc() && end == digits.data() + digits.size() ? level : 0;
}

const bool kInstalled = [] {
  engine::SetSceneCopyFilter(&BuildsCourseCopy);
  return true;
}();

}  // namespace

bool BuildsCourseCopy(const std::string& name, const std::string& templatePath) {
  const int level = LevelOf(name, templatePath);
  const bool survival = templatePath == kSurvivalTemplate;
  if (level == 0 && !survival) return true;
  using TolvarInteractive::Shared::GameMode;
  using TolvarInteractive::Shared::Scenes;
  const GameManager& gm = GameManager::Instance();
  if (gm.SessionStartScene == Scenes::GamePlay) return true;
  if (gm.CurrentGameMode == GameMode::SurvivalMode) return survival;
  if (gm.CurrentLevel < 1 || gm.CurrentLevel > Settings::LUDSettings::GetPlayableLevels()) return true;
  return level == gm.CurrentLevel;
}

}  // namespace TolvarInteractive::Ludora::GameController
