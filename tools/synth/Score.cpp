/*
 * Turns music written in beats into data for the voices: Phrase lays steps end to end, and At uses
 * the tempo to turn a beat position and length into a Note in seconds.
 */
#include "Score.h"

namespace synth {

std::vector<Step> Phrase(const std::vector<std::pair<double, int>>& lengthsAndNotes, double startBeat) {
  std::vector<Step> out;
  double beat = startBeat;
  for (auto [len, midi] : lengthsAndNotes) {
    if (midi >= 0) out.push_back({beat, len, midi});
    // Rests advance the beat as well: {1, 60}, {1, -1}, {2, 64} gives steps at beats 0 and 2.
    beat += len;
  }
  return out;
}

std::vector<int> Major(int root, bool octave) {
  std::vector<int> v{root, root + 4, root + 7};
  if (octave) v.push_back(root + 12);
  return v;
}

std::vector<int> Minor(int root, bool octave) {
  std::vector<int> v{root, root + 3, root + 7};
  if (octave) v.push_back(root + 12);
  return v;
}

Note At(const Tempo& tempo, double beat, double beats, double midi, float velocity, float pan) {
  return Note{tempo.Beats(beat), tempo.Beats(beats), midi, velocity, pan};
}

}  // namespace synth
