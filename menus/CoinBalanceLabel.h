// Shows the save file's coin balance in the text on its object, kept up to date while
// the screen is open (purchases and rewards change it).
#pragma once

#include <cstdint>

#include "engine/Component.h"

class CoinBalanceLabel : public engine::Component {
  ENGINE_COMPONENT(CoinBalanceLabel)
 public:
  void Start() override { Refresh(true); }
  void Update() override { Refresh(false); }

 private:
  void Refresh(bool always);
  int32_t shown_ = 0;
};
