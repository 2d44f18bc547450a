#include "menus/PlayerRecords.h"

#include <cstddef>

#include "persistence/SaveData.h"

namespace TolvarInteractive::Ludora {

void CompletePlayerRecords(int n) {
  if (n <= 0) return;
  std::vector<PlayerData>& records = SaveData::Instance->PlayersData;
  const auto wanted = static_cast<std::size_t>(n);
  if (records.empty()) {
    records.emplace_back(true);
  }
  while (records.size() < wanted) records.emplace_back(false);
}

}  // namespace TolvarInteractive::Ludora
