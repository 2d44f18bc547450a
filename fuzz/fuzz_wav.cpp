// WAV sound files.
#include "SoundInput.h"

// Only the extension is chosen here; the shared loader gets the bytes unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::LoadSoundFile(data, size, ".wav");
}
