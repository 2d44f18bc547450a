#include "menus/FadeEvents.h"

#include "engine/Registry.h"
#include "menus/FadeSystem.h"

REGISTER_COMPONENT(FadeEvents);

void FadeEvents::OnFadeCompleted() {
  FadeSystem* fs = FadeSystem::Instance().get();
  if (fs && fs->OnSceneLoaded.HasListeners()) fs->OnSceneLoaded.Invoke();
}
