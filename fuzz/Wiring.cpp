// Every fuzz target starts wired as the game does: libFuzzer calls this once before the inputs.
#include "app/Wiring.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::InstallGame();
  return 0;
}
