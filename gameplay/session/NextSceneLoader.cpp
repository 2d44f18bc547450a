#include "gameplay/session/NextSceneLoader.h"

#include <string>

#include "engine/World.h"
#include "gameplay/session/GameManager.h"

REGISTER_COMPONENT(NextSceneLoader);

void NextSceneLoader::Start() {
  const auto target = TolvarInteractive::Ludora::GameController::GameManager::Instance().NextSceneToLoad;
  engine::World::Get().LoadScene(std::string(engine::ToName(target)));
}
