// The save file's character records, one per character: shared by the splash screen and
// the player selection, which both bring the list to the number of characters.
#pragma once

namespace TolvarInteractive::Ludora {

// An empty list gets `n` records with only the first unlocked; a shorter list gets locked
// records appended up to `n`; a longer one is left as it is (a build with fewer
// characters must not throw away what a player bought). The save file is written.
void CompletePlayerRecords(int n);

}  // namespace TolvarInteractive::Ludora
