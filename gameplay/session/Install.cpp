#include "gameplay/session/Install.h"

#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "gameplay/session/GameTutorial.h"
#include "gameplay/session/LUD_Demo.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelSummary.h"
#include "gameplay/session/PlayedCourse.h"
#include "gameplay/session/SurvivalSummary.h"

namespace trooper::session {

void Install(engine::Registry& registry) {
  registry.Register<GameTutorial>();
  registry.Register<LUD_Demo>();
  registry.Register<LUD_GameController>();
  registry.Register<LevelSummary>();
  registry.Register<SurvivalSummary>();
  // A level's scene holds every course; only the one the session plays is built.
  engine::SetSceneCopyFilter(&TolvarInteractive::Ludora::GameController::BuildsCourseCopy);
}

}  // namespace trooper::session
