#include "gameplay/session/LUD_Demo.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/session/GameManager.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;

namespace {

// The coin store is reached by its registered name, so the hooks do not depend on the
// store's code: any live store component, shown or hidden, that offers OpenStore(bool).
constexpr std::string_view kStoreType = "LUD_StoreManager";

engine::Component* FindStore() {
  engine::Component* store = nullptr;
  engine::World::Get().VisitObjects([&](engine::GameObject& o) {
    store = o.GetComponentByTypeName(kStoreType);
    return store != nullptr;
  });
  return store;
}

}  // namespace

void LUD_Demo::TaskComplete() { GameManager::Instance().ObjectiveComplete(); }

void LUD_Demo::GameLoose(int index) { GameManager::Instance().GameLoose(index); }

void LUD_Demo::PauseTimer() { GameManager::Instance().CurrentGameState = GameState::GamePaused; }

void LUD_Demo::ResumeTimer() { GameManager::Instance().CurrentGameState = GameState::GameResumed; }

void LUD_Demo::SwitchPlayer(int index) { GameManager::Instance().SwitchPlayer(index, true); }

void LUD_Demo::OpenStore() {
  engine::Component* store = FindStore();
  if (!store) {
    engine::Log::Warning("StoreManager Instace not found !");
    return;
  }
  // Opened from a level: the game goes on behind the store.
  engine::Registry::Get().Call(*store, "OpenStore", engine::MethodArg(false));
}
