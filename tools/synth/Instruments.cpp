/*
 * Each voice renders one note by adding samples onto what the track already holds, so notes
 * overlap freely and can be rendered in any sequence. ForFrames turns the note's time into a frame
 * range and hands the voice's lambda a frame index and a time; the lambda computes oscillators,
 * envelope and filter for that instant and passes the result to Track::Add. Oscillator phases,
 * filters and noise live in locals captured by reference, so they carry over between samples but
 * start fresh with the next note. Phases count cycles, not radians, and advance by frequency
 * divided by sample rate.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Dsp.h"

namespace synth {
namespace {

// Rounds to the nearest frame. A negative start becomes frame 0, so such a note is moved to the
// beginning rather than losing its attack.
size_t FrameOf(const Track& t, double seconds) {
  return static_cast<size_t>(std::max(0.0, seconds) * t.rate + 0.5);
}

// Calls fn(sampleIndexInNote, secondsIntoNote) for each frame of a note of `seconds`.
template <class F>
void ForFrames(Track& t, double start, double seconds, F&& fn) {
  size_t first = FrameOf(t, start);
  size_t count = static_cast<size_t>(seconds * t.rate);
  // Subtracting only when the track reaches past `first` keeps the unsigned difference from
  // wrapping; a note starting beyond the end gets 0 frames. In a 3 s track of 132300 frames, a
  // note at 2.9 s starts at 127890 and gets at most 4410.
  count = std::min(count, t.frames() > first ? t.frames() - first : 0);
  double dt = 1.0 / t.rate;
  // The index passed on counts from the start of the track, ready for Add, while the time counts
  // from the start of the note.
  for (size_t k = 0; k < count; ++k) fn(first + k, k * dt);
}

}  // namespace

void Keys(Track& t, const Note& n) {
  const double f = NoteHz(n.midi);
  const double ring = n.length + 0.6;
  double pc = 0, pm = 0, pb = 0;
  ForFrames(t, n.start, ring, [&](size_t i, double s) {
    // The 4 ms linear ramp starts the note from zero, so it does not click.
    float env = Decay(s, 2.2) * (s < 0.004 ? static_cast<float>(s / 0.004) : 1.0f);
    // The release multiplies a second decay, timed from the end of the held part, into the one
    // already running.
    if (s > n.length) env *= Decay(s - n.length, 0.35);
    // As the decay falls, the modulation sinks toward 0.25: the note starts bright and mellows but
    // keeps some overtones.
    float index = 1.6f * Decay(s, 0.6) + 0.25f;
    float mod = std::sin(static_cast<float>(kTwoPi * pm));
    float v = std::sin(static_cast<float>(kTwoPi * pc) + index * mod);
    float bell = 0.12f * Decay(s, 0.4) * std::sin(static_cast<float>(kTwoPi * pb));
    t.Add(i, n.velocity * env * (0.5f * v + bell), n.pan);
    // Carrier and modulator run at the same frequency, which keeps the overtones harmonic; the
    // bell partial runs two octaves higher.
    pc += f / t.rate;
    pm += f / t.rate;
    pb += 4.0 * f / t.rate;
    // Dropping whole cycles leaves the sine unchanged and keeps the phase small, so the cast to
    // float stays precise on long notes.
    pc -= std::floor(pc);
    pm -= std::floor(pm);
    pb -= std::floor(pb);
  });
}

void Bell(Track& t, const Note& n) {
  const double f = NoteHz(n.midi);
  double pc = 0, pm = 0;
  // There is no release here: `length` only decides how long the bell is rendered, not how it
  // decays.
  ForFrames(t, n.start, n.length + 2.5, [&](size_t i, double s) {
    float env = Decay(s, 2.8) * std::min(1.0f, static_cast<float>(s / 0.002));
    float index = 2.5f * Decay(s, 1.2);
    float v = std::sin(static_cast<float>(kTwoPi * pc) + index * std::sin(static_cast<float>(kTwoPi * pm)));
    t.Add(i, 0.4f * n.velocity * env * v, n.pan);
    pc += f / t.rate;
    // The 3.5 ratio puts the sidebands off the harmonic series (2.5f and 4.5f around the carrier),
    // which gives the metallic colour.
    pm += 3.5 * f / t.rate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  });
}

void Pluck(Track& t, const Note& n, uint32_t seed) {
  const double f = NoteHz(n.midi);
  // The line holds one period of the note in whole samples: 44100 / 440 = 100.2 becomes 100. At
  // least 2 are needed so that a slot and its neighbour differ.
  size_t period = std::max<size_t>(2, static_cast<size_t>(t.rate / f + 0.5));
  std::vector<float> line(period);
  Noise noise(seed);
  // A softened burst: plucked nearer the middle of the string sounds rounder.
  float prev = 0;
  for (auto& v : line) {
    prev = 0.5f * prev + 0.5f * noise.Next();
    v = prev;
  }
  size_t j = 0;
  ForFrames(t, n.start, n.length + 0.8, [&](size_t i, double s) {
    float a = line[j];
    float b = line[(j + 1) % period];
    float damp = s > n.length ? 0.990f : 0.9985f;
    // Averaging neighbours takes away treble on each pass, so the string darkens as it rings. A
    // slot is rewritten once per period, so high notes die faster: with 100 slots that is 441
    // passes a second, and the damping factor alone leaves about 0.52 after a held second but 0.01
    // after a released one.
    line[j] = 0.5f * (a + b) * damp;
    j = (j + 1) % period;
    t.Add(i, 0.6f * n.velocity * a, n.pan);
  });
}

void Pad(Track& t, const Note& n) {
  const double f = NoteHz(n.midi);
  static const double kDetune[] = {-0.11, 0.0, 0.12};  // semitones
  // Spread starting phases keep the three saws from jumping together at the first sample.
  double phase[3] = {0.0, 0.33, 0.71};
  double step[3];
  for (int k = 0; k < 3; ++k) step[k] = NoteHz(n.midi + kDetune[k]) / t.rate;
  Adsr env{0.35, 0.6, 0.8, 0.7};
  LowPass lp1, lp2;
  ForFrames(t, n.start, env.Length(n.length), [&](size_t i, double s) {
    float v = 0;
    for (int k = 0; k < 3; ++k) {
      v += Saw(phase[k], step[k]);
      phase[k] += step[k];
      phase[k] -= std::floor(phase[k]);
    }
    // The cutoff swings between 0.5f and 3.5f over 4 s. It is timed from the note's start, so the
    // notes of a chord struck together sweep in step.
    double cutoff = f * (2.0 + 1.5 * std::sin(kTwoPi * 0.25 * s));
    v = lp2.Process(lp1.Process(v, cutoff, t.rate), cutoff * 1.5, t.rate);
    t.Add(i, 0.22f * n.velocity * env.At(s, n.length) * v, n.pan);
  });
}

void Bass(Track& t, const Note& n) {
  const double f = NoteHz(n.midi);
  double p1 = 0, p2 = 0;
  Adsr env{0.006, 0.25, 0.55, 0.06};
  LowPass lp;
  ForFrames(t, n.start, env.Length(n.length), [&](size_t i, double s) {
    float v = 0.7f * Triangle(p1) + 0.5f * std::sin(static_cast<float>(kTwoPi * p2));
    // The cutoff falls toward 300 Hz as the decay runs out, leaving a bright attack on a dull
    // body.
    v = lp.Process(v, 300.0 + 1500.0 * Decay(s, 0.15), t.rate);
    t.Add(i, 0.5f * n.velocity * env.At(s, n.length) * v, n.pan);
    p1 += f / t.rate;
    p2 += 0.5 * f / t.rate;
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
  });
}

void Lead(Track& t, const Note& n) {
  double phase = 0;
  Adsr env{0.01, 0.12, 0.6, 0.08};
  LowPass lp;
  ForFrames(t, n.start, env.Length(n.length), [&](size_t i, double s) {
    // At 0.18 s the 5.5 Hz sine has done 0.99 of a cycle and is close to zero, so the vibrato
    // enters without an audible pitch step.
    double vib = s > 0.18 ? 0.15 * std::sin(kTwoPi * 5.5 * s) : 0.0;
    double dt = NoteHz(n.midi + vib) / t.rate;
    float v = Square(phase, dt, 0.35 + 0.1 * std::sin(kTwoPi * 0.7 * s));
    v = lp.Process(v, 3500.0, t.rate);
    t.Add(i, 0.5f * n.velocity * env.At(s, n.length) * v, n.pan);
    // Summing the changing step, instead of computing phase from `s`, keeps the wave continuous
    // while the pitch moves.
    phase += dt;
    phase -= std::floor(phase);
  });
}

void Brass(Track& t, const Note& n, double droop) {
  const double f = NoteHz(n.midi);
  double phase[2] = {0.0, 0.5};
  Adsr env{0.03, 0.2, 0.75, 0.15};
  StateVariable svf;
  ForFrames(t, n.start, env.Length(n.length), [&](size_t i, double s) {
    // The bend grows evenly over the held part and stays at `droop` during the release: -0.6 over
    // 1.2 s is -0.3 at 0.6 s. The 0.01 floor avoids dividing by a zero length.
    double bend = droop * std::min(1.0, s / std::max(0.01, n.length));
    double vib = s > 0.25 ? 0.12 * std::sin(kTwoPi * 5.0 * s) : 0.0;
    float v = 0;
    for (int k = 0; k < 2; ++k) {
      // The two saws sit 0.16 semitones apart and beat slowly against each other, which thickens
      // the tone.
      double dt = NoteHz(n.midi + bend + vib + (k ? 0.08 : -0.08)) / t.rate;
      v += Saw(phase[k], dt);
      phase[k] += dt;
      phase[k] -= std::floor(phase[k]);
    }
    double open = std::min(1.0, s / 0.06);
    // The cutoff starts at 1.5f, opens within 60 ms and settles toward 3.9f as the decay fades.
    svf.Process(v, f * (1.5 + 4.0 * open * (0.6 + 0.4 * Decay(s, 0.8))), 1.2, t.rate);
    t.Add(i, 0.3f * n.velocity * env.At(s, n.length) * svf.low, n.pan);
  });
}

void Kick(Track& t, double start, float velocity) {
  double phase = 0;
  ForFrames(t, start, 0.35, [&](size_t i, double s) {
    // The pitch drops from 155 Hz toward 45 Hz; after 50 ms it is about 72 Hz.
    double f = 45.0 + 110.0 * std::exp(-s * 28.0);
    float v = std::sin(static_cast<float>(kTwoPi * phase)) * Decay(s, 0.32);
    // The beater's click: a 3 ms bump, rounded at both ends so it does not tick.
    float click = s < 0.003 ? 0.3f * std::sin(static_cast<float>(3.14159265 * s / 0.003)) : 0.0f;
    t.Add(i, velocity * (0.9f * v + click));
    phase += f / t.rate;
    phase -= std::floor(phase);
  });
}

void Snare(Track& t, double start, float velocity, uint32_t seed) {
  Noise noise(seed);
  StateVariable svf;
  double phase = 0;
  ForFrames(t, start, 0.25, [&](size_t i, double s) {
    svf.Process(noise.Next(), 3000.0, 0.9, t.rate);
    float tone = std::sin(static_cast<float>(kTwoPi * phase)) * Decay(s, 0.08);
    // Both filter outputs belong to the sample just processed, so Process has to run first.
    float v = 0.6f * (svf.band + 0.4f * svf.high) * Decay(s, 0.18) + 0.4f * tone;
    t.Add(i, velocity * v, 0.05f);
    phase += 185.0 / t.rate;
    phase -= std::floor(phase);
  });
}

void HiHat(Track& t, double start, float velocity, uint32_t seed, bool open) {
  Noise noise(seed);
  LowPass lp1, lp2;
  // `ring` sets both the decay and, with 20 ms added, the rendered length.
  double ring = open ? 0.3 : 0.06;
  ForFrames(t, start, ring + 0.02, [&](size_t i, double s) {
    // Two high-pass stages (input minus its low part) leave the bright sizzle.
    float x = noise.Next();
    float h1 = x - lp1.Process(x, 6000.0, t.rate);
    float h2 = h1 - lp2.Process(h1, 6000.0, t.rate);
    t.Add(i, 1.0f * velocity * h2 * Decay(s, ring), 0.25f);
  });
}

}  // namespace synth
