/*
 * Forwards the covering animation's end to FadeSystem when an instance exists.
 */
#include "menus/FadeEvents.h"

#include "engine/Registry.h"
#include "menus/FadeSystem.h"

void FadeEvents::OnFadeCompleted() {
  FadeSystem* fs = FadeSystem::Instance().get();
  if (fs && fs->OnSceneLoaded.HasListeners()) fs->OnSceneLoaded.Invoke();
}
