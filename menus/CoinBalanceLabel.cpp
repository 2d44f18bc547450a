/*
 * Polls the saved coin count and rewrites the label only on change.
 */
#include "menus/CoinBalanceLabel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "persistence/SaveData.h"
#include "ui/Text.h"

using TolvarInteractive::Ludora::SaveData;

void CoinBalanceLabel::Refresh(bool always) {
  const int32_t coins = SaveData::Instance() ? SaveData::Instance()->Coins : 0;
  // Start() forces a write, since 0 coins would match the initial shown_.
  if (!always && coins == shown_) return;
  shown_ = coins;
  if (ui::Text* text = gameObject().GetComponent<ui::Text>()) text->text = std::to_string(coins);
}
