/*
 * Holds the stereo mix that voices add to and the passes that finish it. The two channels are kept
 * equally long, since frames() reads the left one alone. Samples are floats and may go beyond 1
 * while notes pile up, so the level is set afterwards by Normalize.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>

namespace synth {

Track::Track(double seconds, int sampleRate)
    : rate(sampleRate),
      left(static_cast<size_t>(std::ceil(seconds * sampleRate)), 0.0f),
      right(left.size(), 0.0f) {}

void Track::Add(size_t i, float s, float pan) {
  if (i >= left.size()) return;
  // Equal-power pan law: the centre is -3 dB on each side.
  float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  // The angle runs from 0 (left) to a quarter turn (right), so the squared gains sum to 1. In the
  // centre both are about 0.707.
  left[i] += s * std::cos(a);
  right[i] += s * std::sin(a);
}

void Track::Mix(const Track& other, float gain) {
  size_t n = std::min(frames(), other.frames());
  for (size_t i = 0; i < n; ++i) {
    left[i] += other.left[i] * gain;
    right[i] += other.right[i] * gain;
  }
}

void Track::Scale(float gain) {
  for (auto& s : left) s *= gain;
  for (auto& s : right) s *= gain;
}

float Track::Peak() const {
  float p = 0;
  for (float s : left) p = std::max(p, std::abs(s));
  for (float s : right) p = std::max(p, std::abs(s));
  return p;
}

void Track::Normalize(float peak) {
  float p = Peak();
  // A silent track is left as it is, which avoids dividing by zero.
  if (p > 0) Scale(peak / p);
}

void Track::FoldLoop(size_t n) {
  // A buffer no longer than the loop has no tail to fold and is padded with silence to the loop
  // length.
  if (n >= frames()) {
    left.resize(n, 0.0f);
    right.resize(n, 0.0f);
    return;
  }
  for (size_t i = n; i < frames(); ++i) {
    // The modulo lets a tail longer than the loop wrap repeatedly: with n = 10, frame 23 lands on
    // frame 3.
    left[(i - n) % n] += left[i];
    right[(i - n) % n] += right[i];
  }
  left.resize(n);
  right.resize(n);
}

void Track::SoftClip() {
  auto clip = [](float s) { return std::tanh(s * 1.2f) / std::tanh(1.2f); };
  for (auto& s : left) s = clip(s);
  for (auto& s : right) s = clip(s);
}

void Track::FadeEdges(double inSeconds, double outSeconds) {
  size_t in = std::min(frames(), static_cast<size_t>(inSeconds * rate));
  size_t out = std::min(frames(), static_cast<size_t>(outSeconds * rate));
  for (size_t i = 0; i < in; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(in);
    left[i] *= g;
    right[i] *= g;
  }
  for (size_t i = 0; i < out; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(out);
    // Counted back from the end, so the very last frame gets gain 0. Where the two fades overlap
    // in a short track, both gains apply.
    left[frames() - 1 - i] *= g;
    right[frames() - 1 - i] *= g;
  }
}

}  // namespace synth
