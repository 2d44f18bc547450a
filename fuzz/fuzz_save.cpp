// The save file: an input is the text of SavedGame.json at start-up. Whatever it holds, the
// load must end with a record the next start accepts as it is (no second reset).
#include "FuzzSupport.h"
#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

using TolvarInteractive::Ludora::LUD_SaveLoad;
using TolvarInteractive::Ludora::SaveData;

namespace {
const char* kReset = "Save file modification detected, Resetting your progress !";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch::Get().ClearData();
  fuzz::FreshWorld fresh;
  fuzz::Scratch::Get().Write("data/SavedGame.json", fuzz::Bytes(data, size));
  SaveData::Instance() = std::make_shared<SaveData>();
  LUD_SaveLoad::LoadProgress();
  const std::string kept = LUD_SaveLoad::SaveObjectJSON();

  // The next start: a fresh record, the file as this load left it.
  engine::Log::ClearCaptured();
  SaveData::Instance() = std::make_shared<SaveData>();
  LUD_SaveLoad::LoadProgress();
  if (engine::Log::Contains(kReset)) fuzz::Scratch::Fail("the file written after a load was refused on the next start");
  if (LUD_SaveLoad::SaveObjectJSON() != kept) fuzz::Scratch::Fail("the next start read a different progress");
  return 0;
}
