// The player's progress and volume settings: one current record per world.
// The field order is the member order of the save file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/PlayerData.h"

namespace TolvarInteractive::Ludora {

class SaveData {
 public:
  float MusicVolume = 1.0f;
  float SFXVolume = 1.0f;
  int32_t Level = 1;
  int32_t Coins = 0;
  int32_t TolvarAdsCounter = 1;
  int32_t TolvarAdsConditionalCounter = 1;
  bool BackGround1 = false;
  bool BackGround2 = false;
  bool BackGround3 = false;
  std::vector<PlayerData> PlayersData;
  std::string hashOfSaveData;

  // The current record of the current world, to read and to replace. Never null at first:
  // a new world holds a record of defaults until GameManager::InitializeGame replaces it
  // and loads the file into it.
  static std::shared_ptr<SaveData>& Instance();

  SaveData() = default;

  // A copy of the current record (Instance, whichever record this is called on) with
  // both volumes at 1.0 and no digest: the content the digest covers.
  SaveData SaveObjectCreator() const;

  template <class V>
  void VisitFields(V& v) {
    v("MusicVolume", MusicVolume);
    v("SFXVolume", SFXVolume);
    v("Level", Level);
    v("Coins", Coins);
    v("TolvarAdsCounter", TolvarAdsCounter);
    v("TolvarAdsConditionalCounter", TolvarAdsConditionalCounter);
    v("BackGround1", BackGround1);
    v("BackGround2", BackGround2);
    v("BackGround3", BackGround3);
    v("PlayersData", PlayersData);
    v("hashOfSaveData", hashOfSaveData);
  }
};

}  // namespace TolvarInteractive::Ludora
