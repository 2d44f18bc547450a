// Writing music in beats: a tempo, notes placed by beat, chords by name.
#pragma once

#include <vector>

#include "Instruments.h"

namespace synth {

struct Tempo {
  double bpm;
  double Beats(double beats) const { return beats * 60.0 / bpm; }
};

// A melody step: when (beats from the phrase start), how long (beats), which MIDI note.
struct Step {
  double beat;
  double beats;
  int midi;
};

// Places steps given as consecutive lengths: {{length, midi}, ...}; midi < 0 is a rest.
std::vector<Step> Phrase(const std::vector<std::pair<double, int>>& lengthsAndNotes, double startBeat = 0);

// MIDI notes of a triad (root position, plus the octave when asked) on `root`.
std::vector<int> Major(int root, bool octave = false);
std::vector<int> Minor(int root, bool octave = false);

Note At(const Tempo& tempo, double beat, double beats, double midi, float velocity, float pan = 0.0f);

}  // namespace synth
