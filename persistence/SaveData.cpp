/*
 * Builds the record that the save digest is computed over, and puts a fresh record of defaults in
 * place when the process state is reset.
 */
#include "persistence/SaveData.h"

#include "engine/ProcessState.h"

namespace TolvarInteractive::Ludora {

namespace {
ENGINE_ON_PROCESS_RESET([] { SaveData::Instance = std::make_shared<SaveData>(); });
}

SaveData SaveData::SaveObjectCreator() const {
  const SaveData& current = Instance ? *Instance : *this;
  // Starts from defaults and copies chosen fields, so what is left out cannot affect the digest:
  // changing MusicVolume keeps it the same. A new field must be copied here for the digest to
  // cover it.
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
