/*
 * Computes sound one sample at a time: oscillators are pure functions of a phase the caller
 * advances, envelopes are functions of time, and the filters and noise carry state from call to
 * call. One filter object therefore belongs to one signal and must be fed its samples in order.
 * Reverb and PingPongEcho work on a whole Track and do not lengthen it, so a tail past the last
 * frame is cut off.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {
// Polynomial correction around a waveform's jump; removes most of the aliasing.
double PolyBlep(double t, double dt) {
  // The result climbs from 0 to 1 in the last step before the wrap, is -1 at phase 0 and returns
  // to 0 one step later. Saw jumps down there and subtracts it: at phase 0, -1 - (-1) = 0, the
  // middle of the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float Saw(double phase, double dt) { return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt)); }

float Square(double phase, double dt, double width) {
  double v = phase < width ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  v -= PolyBlep(std::fmod(phase + 1.0 - width, 1.0), dt);
  // A pulse narrower than half a period carries an offset; take it out.
  return static_cast<float>(v - (2.0 * width - 1.0));
}

float Triangle(double phase) { return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase); }

float Adsr::At(double t, double held) const {
  if (t < 0) return 0.0f;
  auto level = [&](double u) {
    if (u < attack) return u / attack;
    double d = u - attack;
    if (d < decay) return 1.0 - (1.0 - sustain) * (d / decay);
    return sustain;
  };
  if (t < held) return static_cast<float>(level(t));
  if (t >= held + release) return 0.0f;
  // Release starts from the level reached at held, not from sustain: attack 0.1 and held 0.05
  // start it at 0.5. A release of 0 has returned above, before this division.
  return static_cast<float>(level(held) * (1.0 - (t - held) / release));
}

float Decay(double t, double time60) {
  if (t < 0) return 0.0f;
  return static_cast<float>(std::exp(-6.9077552789821 * t / time60));
}

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float LowPass::Process(float x, double cutoff, int rate) {
  double a = 1.0 - std::exp(-kTwoPi * std::clamp(cutoff, 10.0, rate * 0.45) / rate);
  y_ += static_cast<float>(a) * (x - y_);
  return y_;
}

void StateVariable::Process(float x, double cutoff, double q, int rate) {
  float damp = static_cast<float>(1.0 / std::max(q, 0.5));
  float f = static_cast<float>(2.0 * std::sin(3.141592653589793 * std::clamp(cutoff, 20.0, rate / 6.0) / rate));
  // This filter blows up when the tuning coefficient nears 2 - damping.
  f = std::min(f, 0.9f * (2.0f - damp));
  // Order matters: low takes the previous band, high the new low, and band the new high.
  low += f * band;
  high = x - low - damp * band;
  band += f * high;
}

namespace {

class Comb {
 public:
  explicit Comb(size_t n) : buf_(n, 0.0f) {}
  float Process(float x, float feedback, float damp) {
    float out = buf_[i_];
    // store_ smooths the signal inside the loop, so each repeat is duller than the last; a larger
    // damp dulls it faster.
    store_ = out * (1.0f - damp) + store_ * damp;
    buf_[i_] = x + store_ * feedback;
    i_ = (i_ + 1) % buf_.size();
    return out;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
  float store_ = 0;
};

class AllPass {
 public:
  explicit AllPass(size_t n) : buf_(n, 0.0f) {}
  float Process(float x) {
    float b = buf_[i_];
    buf_[i_] = x + b * 0.5f;
    i_ = (i_ + 1) % buf_.size();
    return b - x;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
};

void RoomSide(const std::vector<float>& in, std::vector<float>& out, int rate, int spread, float room,
              float damp) {
  // Delay lengths (in samples at 44.1 kHz) of a classic small-room design; mutually prime-ish.
  static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
  static const int kAllPasses[] = {556, 441, 341};
  double k = rate / 44100.0;
  std::vector<Comb> combs;
  for (int n : kCombs) combs.emplace_back(static_cast<size_t>((n + spread) * k));
  std::vector<AllPass> passes;
  for (int n : kAllPasses) passes.emplace_back(static_cast<size_t>((n + spread) * k));
  out.assign(in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) {
    float x = in[i] * 0.015f;
    float s = 0;
    for (auto& c : combs) s += c.Process(x, room, damp);
    for (auto& a : passes) s = a.Process(s);
    out[i] = s;
  }
}

}  // namespace

void Reverb(Track& t, float wet, float roomSize, float damping) {
  // Feedback stays within 0.7 to 0.98, below 1, so the comb loops die away.
  float room = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
  std::vector<float> mono(t.frames());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (t.left[i] + t.right[i]);
  std::vector<float> l, r;
  RoomSide(mono, l, t.rate, 0, room, damping);
  // The 23 extra samples of delay make the right tail differ from the left.
  RoomSide(mono, r, t.rate, 23, room, damping);
  for (size_t i = 0; i < mono.size(); ++i) {
    t.left[i] += wet * l[i];
    t.right[i] += wet * r[i];
  }
}

void PingPongEcho(Track& t, double delaySeconds, float feedback, float wet) {
  size_t d = std::max<size_t>(1, static_cast<size_t>(delaySeconds * t.rate));
  std::vector<float> bl(d, 0.0f), br(d, 0.0f);
  size_t j = 0;
  for (size_t i = 0; i < t.frames(); ++i) {
    float el = bl[j], er = br[j];
    float in = 0.5f * (t.left[i] + t.right[i]);
    // The input enters on the left; each repeat crosses to the other side.
    bl[j] = in + er * feedback;
    // Before wet is applied, an impulse of 1 with feedback 0.5 is heard after d frames on the left
    // as 1, after 2d on the right as 0.5, and after 3d on the left as 0.25.
    br[j] = el * feedback;
    t.left[i] += wet * el;
    t.right[i] += wet * er;
    j = (j + 1) % d;
  }
}

}  // namespace synth
