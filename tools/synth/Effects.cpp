// Short effects for the interface and the soldier.
#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Instruments.h"
#include "Sounds.h"

namespace synth {
namespace {

// Runs fn(secondsIntoSound) -> sample for every frame of t (centred).
template <class F>
void Render(Track& t, F&& fn) {
  // Frames run in ascending order, each once, which the callbacks rely on: they advance phases and
  // filters by one sample per call.
  for (size_t i = 0; i < t.frames(); ++i) t.Add(i, fn(static_cast<double>(i) / t.rate));
}

float Sine(double& phase, double hz, int rate) {
  float v = std::sin(static_cast<float>(kTwoPi * phase));
  // Phase counts cycles and is stepped after the sample is taken, so a sound starts at 0. Stepping
  // by hz / rate keeps the wave continuous when the pitch changes between calls.
  phase += hz / rate;
  phase -= std::floor(phase);
  return v;
}

Track Finish(Track& t, float peak, double fadeOut) {
  // Finish comes last so that the fade and the level cover what Bell and Reverb added; the fade
  // goes first, so the faded signal is what gets levelled.
  t.FadeEdges(0.001, fadeOut);
  t.Normalize(peak);
  return t;
}

}  // namespace

Track ButtonPress() {
  Track t(0.1);
  double p1 = 0, p2 = 0;
  Render(t, [&](double s) {
    double f = 1100.0 + 500.0 * std::min(1.0, s / 0.02);
    return Decay(s, 0.07) * (0.7f * Sine(p1, f, t.rate) + 0.2f * Sine(p2, 2.0 * f, t.rate));
  });
  return Finish(t, 0.6f, 0.01);
}

Track CountDown() {
  Track t(0.25);
  double p1 = 0, p2 = 0;
  Noise noise(7);
  StateVariable svf;
  Render(t, [&](double s) {
    // The filter is stepped each sample, but the 12 ms decay below leaves only a click of noise at
    // the start.
    svf.Process(noise.Next(), 2500.0, 2.0, t.rate);
    float body = 0.6f * Sine(p1, 1050.0, t.rate) * Decay(s, 0.12) + 0.3f * Sine(p2, 2310.0, t.rate) * Decay(s, 0.05);
    return body + 0.5f * svf.band * Decay(s, 0.012);
  });
  Reverb(t, 0.15f, 0.4f, 0.5f);
  return Finish(t, 0.7f, 0.03);
}

Track Purchase() {
  Track t(0.9);
  // Two quick square notes a fourth apart: the classic coin.
  double phase = 0;
  LowPass lp;
  Render(t, [&](double s) {
    // Note 83 is about 988 Hz and 88 about 1319 Hz. phase runs on across the change, so the wave
    // does not break, and env starts its fall from 1 at 0.075 s.
    double f = s < 0.075 ? NoteHz(83) : NoteHz(88);
    double dt = f / t.rate;
    float v = lp.Process(Square(phase, dt, 0.5), 5000.0, t.rate);
    phase += dt;
    phase -= std::floor(phase);
    float env = s < 0.075 ? 1.0f : Decay(s - 0.075, 0.45);
    return 0.3f * v * env;
  });
  Bell(t, Note{0.075, 0.2, 100.0, 0.4f, 0.0f});
  Reverb(t, 0.2f, 0.5f, 0.4f);
  return Finish(t, 0.6f, 0.1);
}

Track CoinTick() {
  Track t(0.12);
  // One short, bright square blip: many in a row read as coins pouring in.
  double phase = 0;
  LowPass lp;
  Render(t, [&](double s) {
    double dt = NoteHz(91) / t.rate;
    float v = lp.Process(Square(phase, dt, 0.5), 6000.0, t.rate);
    phase += dt;
    phase -= std::floor(phase);
    return 0.22f * v * Decay(s, 0.04);
  });
  return Finish(t, 0.5f, 0.02);
}

Track StarPop() {
  Track t(0.6);
  // A rising chirp under a bell: a star lands on the panel.
  double phase = 0;
  Render(t, [&](double s) {
    // Climbs one octave in 80 ms, evenly in pitch: 520 Hz at the start, about 735 at 40 ms, 1040
    // from 80 ms on.
    double f = 520.0 * std::pow(2.0, std::min(1.0, s / 0.08));
    float v = Sine(phase, f, t.rate);
    return 0.35f * v * Decay(s, 0.12);
  });
  Bell(t, Note{0.05, 0.4, 96.0, 0.35f, 0.0f});
  Reverb(t, 0.15f, 0.4f, 0.3f);
  return Finish(t, 0.6f, 0.08);
}

Track Jump() {
  Track t(0.3);
  double phase = 0;
  LowPass lp;
  Render(t, [&](double s) {
    double f = 220.0 * std::pow(3.2, std::min(1.0, s / 0.2));
    double dt = f / t.rate;
    float v = Square(phase, dt, 0.3);
    phase += dt;
    phase -= std::floor(phase);
    // The last factor is a 5 ms ramp from 0, so the square wave does not start with a click.
    return lp.Process(v, 2500.0, t.rate) * Decay(s, 0.3) * std::min(1.0f, static_cast<float>(s / 0.005));
  });
  return Finish(t, 0.6f, 0.04);
}

Track Landing() {
  Track t(0.35);
  double phase = 0;
  Noise noise(11);
  LowPass lp;
  Render(t, [&](double s) {
    // Falls from 115 Hz towards 45: at 40 ms it is 45 + 70 / e, about 71.
    double f = 45.0 + 70.0 * std::exp(-s * 25.0);
    float thump = Sine(phase, f, t.rate) * Decay(s, 0.25);
    float grit = lp.Process(noise.Next(), 900.0, t.rate) * Decay(s, 0.07);
    return 0.8f * thump + 0.9f * grit;
  });
  return Finish(t, 0.75f, 0.05);
}

Track TrampolineJump() {
  Track t(0.65);
  double p1 = 0, p2 = 0;
  Render(t, [&](double s) {
    // A spring: the pitch climbs and wobbles as it settles.
    double wobble = 1.0 + 0.09 * std::sin(kTwoPi * 16.0 * s) * std::exp(-s * 3.0);
    double f = 160.0 * (1.0 + 1.1 * (1.0 - std::exp(-s * 7.0))) * wobble;
    float v = 0.7f * Sine(p1, f, t.rate) + 0.25f * Triangle(p2);
    // Triangle only reads its phase, unlike Sine, so p2 is stepped here, at twice the frequency of
    // p1.
    p2 += 2.0 * f / t.rate;
    p2 -= std::floor(p2);
    return v * Decay(s, 0.6) * std::min(1.0f, static_cast<float>(s / 0.004));
  });
  Reverb(t, 0.12f, 0.4f, 0.5f);
  return Finish(t, 0.7f, 0.06);
}

Track Fail() {
  Track t(1.0);
  double phase = 0;
  Noise noise(23);
  LowPass toneLp, noiseLp;
  Render(t, [&](double s) {
    double f = 90.0 + 430.0 * std::exp(-s * 4.0);
    double dt = f / t.rate;
    float tone = toneLp.Process(Saw(phase, dt), 1800.0, t.rate) * Decay(s, 0.9);
    phase += dt;
    phase -= std::floor(phase);
    // The cutoff falls from 5400 Hz towards 400, so the crash darkens as it fades. The tone has
    // its own LowPass because each one holds its last output.
    float crash = noiseLp.Process(noise.Next(), 400.0 + 5000.0 * std::exp(-s * 6.0), t.rate) * Decay(s, 0.4);
    return 0.6f * tone + 0.7f * crash;
  });
  Reverb(t, 0.2f, 0.6f, 0.4f);
  return Finish(t, 0.75f, 0.1);
}


Track AimTick() {
  Track t(0.06);
  // A dry wooden click, low enough not to be taken for a coin.
  double phase = 0;
  Render(t, [&](double s) {
    float v = Sine(phase, 1150.0 - 4000.0 * s, t.rate);
    return 0.35f * v * Decay(s, 0.018);
  });
  return Finish(t, 0.5f, 0.01);
}

Track Perfect() {
  Track t(0.9);
  // Two bright bells a fifth apart over the landing's thump: the best grade rings.
  Bell(t, Note{0.0, 0.5, 88.0, 0.45f, -0.1f});
  Bell(t, Note{0.06, 0.5, 95.0, 0.4f, 0.1f});
  Bell(t, Note{0.12, 0.6, 100.0, 0.3f, 0.0f});
  Reverb(t, 0.25f, 0.55f, 0.35f);
  return Finish(t, 0.6f, 0.12);
}

Track Flip() {
  Track t(0.45);
  // A whoosh: filtered noise swelling and falling, with a rising whistle through it.
  Noise noise(0x51f1u);
  LowPass lp;
  double phase = 0;
  Render(t, [&](double s) {
    const double swell = std::sin(3.14159265 * std::min(1.0, s / 0.4));
    float n = lp.Process(noise.Next(), 900.0 + 3500.0 * swell, t.rate);
    float w = Sine(phase, 600.0 + 900.0 * s / 0.45, t.rate);
    return static_cast<float>(swell) * (0.5f * n + 0.12f * w);
  });
  return Finish(t, 0.55f, 0.05);
}

}  // namespace synth
