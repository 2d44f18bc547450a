// The best-record file: an input is the text of BestRecords.json at start-up. Whatever it
// holds, the load ends with records the next start reads as they are, a win still writes
// them, and the save file beside them is never touched.
#include "FuzzSupport.h"
#include "engine/Files.h"
#include "persistence/BestRecords.h"
#include "persistence/LUD_SaveLoad.h"

using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::LUD_SaveLoad;

namespace {
const char* kSave = "{\"kept\": true}";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch::Get().ClearData();
  fuzz::FreshWorld fresh;
  fuzz::Scratch::Get().Write("data/SavedGame.json", kSave);
  fuzz::Scratch::Get().Write("data/BestRecords.json", fuzz::Bytes(data, size));
  BestRecords first;
  first.Load();
  for (const auto& b : first.Levels)
    if (b.Level < 1 || b.Stars < 0 || b.Stars > 3 || b.Flips < 0) fuzz::Scratch::Fail("a level's figures out of range were kept");
  first.Record(1, 3, 1);

  BestRecords next;
  next.Load();
  if (next.Best(1).Stars != 3) fuzz::Scratch::Fail("a win was not kept for the next start");
  if (engine::Files::ReadAll(LUD_SaveLoad::GetSavePath()).value_or("") != kSave)
    fuzz::Scratch::Fail("the save file was touched");
  return 0;
}
