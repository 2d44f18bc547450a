// The scene change every menu screen makes: towards a scene directly or through the
// loading screen, behind the screen fader.
#pragma once

#include "core/Enums.h"

namespace TolvarInteractive::Ludora {

// Forward: with `enableLoadingScreen`, GameManager::NextSceneToLoad becomes `target`
// and the loading screen is what loads; otherwise `target` itself. Fade to black over
// `fadeDuration`, load, fade back over `fadeDuration`, in one chain.
void MenuSceneChange(Shared::Scenes target, bool enableLoadingScreen, float fadeDuration);
// Back (and the splash's own change): the same chain, never through the loading screen.
void FadeToScene(Shared::Scenes target, float fadeDuration);

}  // namespace TolvarInteractive::Ludora
