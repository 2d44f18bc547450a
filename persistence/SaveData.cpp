/*
 * Keeps the save record in the world's state, so each world starts with its own defaults, and
 * builds the digest's input from it.
 */
#include "persistence/SaveData.h"

#include "engine/World.h"

namespace TolvarInteractive::Ludora {

namespace {
struct CurrentSaveRecord {
  std::shared_ptr<SaveData> record = std::make_shared<SaveData>();
};
}  // namespace

std::shared_ptr<SaveData>& SaveData::Instance() { return engine::World::Get().State<CurrentSaveRecord>().record; }

SaveData SaveData::SaveObjectCreator() const {
  const std::shared_ptr<SaveData>& held = Instance();
  // A caller can set the shared pointer to null; this object then supplies the values.
  const SaveData& current = held ? *held : *this;
  // Volumes keep their defaults, leaving the digest unaffected by them.
  SaveData copy;
  copy.Level = current.Level;
  copy.Coins = current.Coins;
  copy.TolvarAdsCounter = current.TolvarAdsCounter;
  copy.TolvarAdsConditionalCounter = current.TolvarAdsConditionalCounter;
  copy.BackGround1 = current.BackGround1;
  copy.BackGround2 = current.BackGround2;
  copy.BackGround3 = current.BackGround3;
  copy.PlayersData = current.PlayersData;
  return copy;
}

}  // namespace TolvarInteractive::Ludora
