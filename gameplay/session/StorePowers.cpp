#include "gameplay/session/StorePowers.h"

#include "engine/Preferences.h"
#include "engine/ProcessState.h"

namespace TolvarInteractive::Ludora::GameController {

namespace {
struct Try {
  int32_t level = -1;
  bool shieldUsed = false;
  bool parachuteUsed = false;
};
Try& CurrentTry() {
  static Try t;
  return t;
}
ENGINE_ON_PROCESS_RESET([] { CurrentTry() = Try{}; });

bool* UsedFlag(std::string_view identifier) {
  if (identifier == StorePowers::kShield) return &CurrentTry().shieldUsed;
  if (identifier == StorePowers::kParachute) return &CurrentTry().parachuteUsed;
  return nullptr;
}
}  // namespace

bool StorePowers::IsPower(std::string_view identifier) { return UsedFlag(identifier) != nullptr; }

std::string StorePowers::Key(std::string_view identifier) { return "Owned_" + std::string(identifier); }

bool StorePowers::Owned(std::string_view identifier) {
  return IsPower(identifier) && engine::Preferences::GetInt(Key(identifier), 0) == 1;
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

}  // namespace TolvarInteractive::Ludora::GameController
