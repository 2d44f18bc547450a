// The data folder is IndexedDB-backed (mounted by the page before the game starts): each
// completed write asks the page's main thread to copy the folder over. The page coalesces
// requests that come while a copy runs and also copies when it is hidden.
#include "../DurableStore.h"

#include <emscripten.h>

namespace engine::DurableStore {

void AfterWrite(const std::string&) {
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.trooperPersist) Module.trooperPersist();
  });
}

}  // namespace engine::DurableStore
