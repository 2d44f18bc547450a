// The loading screen in its simplest form: as soon as its scene starts it loads the
// scene that the previous one chose (GameManager::NextSceneToLoad). The fade that led
// here is still running, so the change stays behind the fader's cover.
#pragma once

#include "engine/Component.h"

class NextSceneLoader : public engine::Component {
  ENGINE_COMPONENT(NextSceneLoader)
 public:
  void Start() override;
};
