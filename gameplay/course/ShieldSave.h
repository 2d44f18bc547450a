// The store's shield at work: a crash it takes does not lose the level. The soldier is
// stopped and set back, upright and still, on the deck this stretch of the level started
// from (the spawn point the controller placed him at), with the jump offered again.
// Once per level try (StorePowers).
#pragma once

class PlayerHandle;

namespace course {

// True when the shield took the crash (the caller then does not fail the level).
bool ShieldTakesCrash(PlayerHandle& player);

}  // namespace course
