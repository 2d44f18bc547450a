/*
 * Brings the saved character list up to a given length and saves it.
 */
#include "menus/PlayerRecords.h"

#include <cstddef>

#include "persistence/LUD_SaveLoad.h"
#include "persistence/SaveData.h"

namespace TolvarInteractive::Ludora {

void CompletePlayerRecords(int n) {
  std::vector<PlayerData>& records = SaveData::Instance()->PlayersData;
  // A negative count becomes zero here; cast directly to size_t it would turn into a huge number
  // of records.
  const size_t wanted = n > 0 ? static_cast<size_t>(n) : 0;
  if (records.empty()) {
    for (size_t i = 0; i < wanted; ++i) records.emplace_back(i == 0);
  } else {
    while (records.size() < wanted) records.emplace_back(false);
  }
  LUD_SaveLoad::SaveProgress();
}

}  // namespace TolvarInteractive::Ludora
