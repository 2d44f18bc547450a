// The voices: each renders one note into a track, starting at `start` seconds.
#pragma once

#include <cstdint>

#include "Track.h"

namespace synth {

struct Note {
  double start = 0;  // seconds
  double length = 0.25;  // held seconds (the voice may ring on past it)
  double midi = 60;  // pitch; fractional values bend
  float velocity = 0.8f;
  float pan = 0.0f;
};

// Electric-piano-like two-operator FM tone with a soft bell overtone.
void Keys(Track& t, const Note& n);
// A glassy FM bell, long ring.
void Bell(Track& t, const Note& n);
// Plucked string (Karplus-Strong); `seed` varies the pluck's noise.
void Pluck(Track& t, const Note& n, uint32_t seed);
// Three detuned saws through a slow low-pass: soft chords.
void Pad(Track& t, const Note& n);
// Round bass: triangle plus a sine an octave down, a short filtered attack.
void Bass(Track& t, const Note& n);
// Pulse-wave lead with delayed vibrato.
void Lead(Track& t, const Note& n);
// Brass-like saw stack whose filter opens with the attack; `droop` bends down (semitones).
void Brass(Track& t, const Note& n, double droop = 0.0);

// Drums (pitch-free; velocity and pan apply).
void Kick(Track& t, double start, float velocity);
void Snare(Track& t, double start, float velocity, uint32_t seed);
void HiHat(Track& t, double start, float velocity, uint32_t seed, bool open = false);

}  // namespace synth
