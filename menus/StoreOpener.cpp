/*
 * Forwards a scene button's click to whichever store instance is alive at that moment.
 */
#include "menus/StoreOpener.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "menus/LUD_StoreManager.h"

void StoreOpener::Open() {
  LUD_StoreManager* store = LUD_StoreManager::Instance().get();
  if (!store) {
    engine::Log::Warning("StoreManager Instace not found !");
    return;
  }
  store->OpenStore(StopTime);
}
