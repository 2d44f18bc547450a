/*
 * Sends a scene change through one fader chain. MenuSceneChange only settles which scene loads
 * first, then hands it to FadeToScene, which turns the enum value into the name the fader loads
 * by.
 */
#include "menus/MenuSceneChange.h"

#include <string>

#include "engine/Enum.h"
#include "fader/ScreenFader.h"
#include "gameplay/session/GameManager.h"

namespace TolvarInteractive::Ludora {

using Shared::Scenes;
using GameController::GameManager;

void MenuSceneChange(Scenes target, bool enableLoadingScreen, float fadeDuration) {
  Scenes toLoad = target;
  if (enableLoadingScreen) {
    // Stored before the fade starts: from here on `toLoad` is the loading screen, and this field
    // alone still holds the real destination.
    GameManager::Instance().NextSceneToLoad = target;
    toLoad = Scenes::LoadingScreen;
  }
  FadeToScene(toLoad, fadeDuration);
}

void FadeToScene(Scenes target, float fadeDuration) {
  fader::ScreenFader::Get().FadeToBlack(fadeDuration).LoadScene(std::string(engine::ToName(target))).FadeBack(fadeDuration);
}

}  // namespace TolvarInteractive::Ludora
