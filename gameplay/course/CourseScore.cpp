/*
 * Begins the level's run and its store powers once, on the first update, and has the shared course
 * events follow the flight on every update, that first one included.
 */
#include "gameplay/course/CourseScore.h"

#include "engine/Registry.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelRun.h"
#include "gameplay/session/StorePowers.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::GameController::StorePowers;

void CourseScore::Update() {
  if (!begun_) {
    // After every Start of the scene: the controller has chosen the level by now.
    begun_ = true;
    GameManager& gm = GameManager::Instance();
    const LUD_GameController* gc = gm.GC.get();
    // Without a controller, or in survival mode, both calls below get level 0.
    const int level = gc && !LUD_GameController::IsSurvivalMode() ? gc->currentLevel : 0;
    LevelRun::Current().Begin(level, gm.FirstStartCheck);
    StorePowers::BeginTry(level, gm.FirstStartCheck);
  }
  course::CourseEvents::Get().TrackFlight();
}
