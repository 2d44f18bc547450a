/*
 * Tracks which powers are owned and which the live try has used. Ownership comes from the
 * preferences and the used flags from the world's state; Use checks both. Between Impose and
 * Release both come from a given state, while the try that was live waits in Imposed::saved.
 */
#include "gameplay/session/StorePowers.h"

#include "engine/Preferences.h"
#include "engine/World.h"

namespace TolvarInteractive::Ludora::GameController {

namespace {
struct Try {
  int32_t level = -1;
  bool shieldUsed = false;
  bool parachuteUsed = false;
};
struct Imposed {
  bool active = false;
  bool shield = false, parachute = false;
  Try saved;  // the live try, brought back on release
};
// The world's record of the powers: the live try, and a forced set while one is imposed.
struct StorePowerState {
  Try current;
  Imposed imposed;
};
Try& CurrentTry() { return engine::World::Get().State<StorePowerState>().current; }
Imposed& Imposition() { return engine::World::Get().State<StorePowerState>().imposed; }

// Null for a name that is no power, which Use and UsedThisTry answer with false.
bool* UsedFlag(std::string_view identifier) {
  if (identifier == StorePowers::kShield) return &CurrentTry().shieldUsed;
  if (identifier == StorePowers::kParachute) return &CurrentTry().parachuteUsed;
  return nullptr;
}
}  // namespace

// A question about names alone: it needs no world.
bool StorePowers::IsPower(std::string_view identifier) { return identifier == kShield || identifier == kParachute; }

std::string StorePowers::Key(std::string_view identifier) { return "Owned_" + std::string(identifier); }

bool StorePowers::Owned(std::string_view identifier) {
  if (!IsPower(identifier)) return false;
  // While a set is imposed the preferences are not read, though SetOwned still writes them.
  if (const Imposed& i = Imposition(); i.active) return identifier == kShield ? i.shield : i.parachute;
  return engine::Preferences::GetInt(Key(identifier), 0) == 1;
}

void StorePowers::SetOwned(std::string_view identifier) {
  if (IsPower(identifier)) engine::Preferences::SetInt(Key(identifier), 1);
}

void StorePowers::BeginTry(int32_t level, bool checkpointRestart) {
  Try& t = CurrentTry();
  if (checkpointRestart && level == t.level) return;
  t = Try{};
  t.level = level;
}

bool StorePowers::Use(std::string_view identifier) {
  bool* used = UsedFlag(identifier);
  if (!used || *used || !Owned(identifier)) return false;
  *used = true;
  return true;
}

bool StorePowers::UsedThisTry(std::string_view identifier) {
  const bool* used = UsedFlag(identifier);
  return used && *used;
}

StorePowers::State StorePowers::Snapshot() {
  const Try& t = CurrentTry();
  return {t.level, Owned(kShield), Owned(kParachute), t.shieldUsed, t.parachuteUsed};
}

void StorePowers::Impose(const State& state) {
  Imposed& i = Imposition();
  // Only the first Impose saves the try; a second one before Release would otherwise save the
  // imposed try over the player's.
  if (!i.active) i.saved = CurrentTry();
  i.active = true;
  i.shield = state.shieldOwned;
  i.parachute = state.parachuteOwned;
  CurrentTry() = {state.tryLevel, state.shieldUsed, state.parachuteUsed};
}

void StorePowers::Release() {
  Imposed& i = Imposition();
  // Without this check, a Release with nothing imposed would overwrite the live try with an empty
  // one.
  if (!i.active) return;
  CurrentTry() = i.saved;
  // Clearing active sends Owned back to the preferences.
  i = Imposed{};
}

}  // namespace TolvarInteractive::Ludora::GameController
