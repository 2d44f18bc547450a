/*
 * Reads the session's target scene once in Start and loads it by its enum name, refusing the
 * loading screen itself.
 */
#include "gameplay/session/NextSceneLoader.h"

#include <string>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"

REGISTER_COMPONENT(NextSceneLoader);

using TolvarInteractive::Shared::Scenes;

void NextSceneLoader::Start() {
  // ChangeScene stores this before its fade begins, so it is set by now.
  const Scenes target = TolvarInteractive::Ludora::GameController::GameManager::Instance().NextSceneToLoad;
  // Loading this scene again would never end.
  if (target == Scenes::LoadingScreen) {
    engine::Log::Error("The loading screen cannot load itself");
    return;
  }
  engine::World::Get().LoadScene(std::string(engine::ToName(target)));
}
