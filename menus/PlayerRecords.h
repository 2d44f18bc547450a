// The save file's character records, made complete for the number of characters.
#pragma once

namespace TolvarInteractive::Ludora {

// Makes SaveData::Instance->PlayersData hold `n` records: an empty list gains `n`, only
// the first unlocked; a shorter list gains locked records up to `n`; a longer list (a
// build with fewer characters, or a hand-made file) is left as it is, so nothing a
// player unlocked is lost. Does not save: the callers write the file themselves.
void CompletePlayerRecords(int n);

}  // namespace TolvarInteractive::Ludora
