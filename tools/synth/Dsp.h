// Building blocks: oscillators, envelopes, noise, filters and room effects.
#pragma once

#include <cstdint>
#include <vector>

#include "Track.h"

namespace synth {

constexpr double kTwoPi = 6.283185307179586;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

// Band-limited waveforms of a phase in [0, 1); dt is the phase step per sample.
float Saw(double phase, double dt);
float Square(double phase, double dt, double width = 0.5);
float Triangle(double phase);

// Attack, decay to sustain, release after the note's held length (seconds).
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  float At(double t, double held) const;
  double Length(double held) const { return held + release; }
};

// Exponential fall from 1 with the given time to reach about -60 dB.
float Decay(double t, double time60);

// Deterministic white noise (xorshift): the same seed gives the same sound.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next();

 private:
  uint32_t state_;
};

// One-pole low-pass; cutoff in Hz may change per sample.
class LowPass {
 public:
  float Process(float x, double cutoff, int rate);

 private:
  float y_ = 0;
};

// Chamberlin state-variable filter: low, band and high outputs at once.
class StateVariable {
 public:
  void Process(float x, double cutoff, double q, int rate);
  float low = 0, band = 0, high = 0;
};

// A small stereo room (parallel combs into series all-passes per side), applied in place:
// the dry signal stays and `wet` of the room is added.
void Reverb(Track& t, float wet, float roomSize = 0.8f, float damping = 0.35f);
// A feedback echo with the repeats alternating between the sides.
void PingPongEcho(Track& t, double delaySeconds, float feedback, float wet);

}  // namespace synth
