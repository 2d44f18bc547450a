// One character's entry in the save file.
#pragma once

namespace TolvarInteractive::Ludora {

struct PlayerData {
  bool isUnlocked = false;

  PlayerData() = default;
  explicit PlayerData(bool isUnlocked_) : isUnlocked(isUnlocked_) {}

  template <class V>
  void VisitFields(V& v) {
    v("isUnlocked", isUnlocked);
  }
};

}  // namespace TolvarInteractive::Ludora
