// A stereo buffer of float samples and the whole-buffer operations on it.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

struct Track {
  int rate = kRate;
  std::vector<float> left, right;

  explicit Track(double seconds, int sampleRate = kRate);
  size_t frames() const { return left.size(); }
  // Adds a sample at frame i; pan -1 (left) .. 1 (right), equal power. Out of range is dropped.
  void Add(size_t i, float s, float pan = 0.0f);
  void Mix(const Track& other, float gain = 1.0f);
  void Scale(float gain);
  float Peak() const;
  // Scales so that the loudest sample reaches `peak`.
  void Normalize(float peak);
  // Cuts the buffer to `frames` and adds what lies beyond onto the start, so that
  // played in a loop the tails of the last notes (and their reverb) ring into the first.
  void FoldLoop(size_t frames);
  // Gentle saturation that keeps peaks below 1 without hard clipping.
  void SoftClip();
  // Short linear fades at both ends against clicks (one-shot sounds only).
  void FadeEdges(double inSeconds, double outSeconds);
};

}  // namespace synth
