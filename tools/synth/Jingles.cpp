// Short musical cues: the splash, winning and losing a level.
#include "Dsp.h"
#include "Instruments.h"
#include "Sounds.h"

namespace synth {

Track Splash() {
  Track t(2.6);
  const int rising[] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k) Bell(t, Note{0.1 * k, 0.3, double(rising[k]), 0.7f, -0.4f + 0.2f * k});
  for (int n : {60, 64, 67, 72}) Keys(t, Note{0.45, 1.3, double(n), 0.4f, 0.0f});
  for (int n : {48, 55, 64}) Pad(t, Note{0.3, 1.0, double(n), 0.5f, 0.0f});
  Reverb(t, 0.5f, 0.85f, 0.3f);
  t.FadeEdges(0.002, 0.4);
  t.Normalize(0.8f);
  return t;
}

Track LevelComplete() {
  Track t(3.2);
  // A rising call, then the held top note over a major chord.
  const struct {
    double at, len;
    int midi;
  } call[] = {{0.0, 0.09, 67}, {0.1, 0.09, 72}, {0.2, 0.09, 76}, {0.3, 0.26, 79}, {0.6, 0.12, 76}, {0.76, 1.2, 79}};
  for (auto& c : call) Brass(t, Note{c.at, c.len, double(c.midi), 0.8f, 0.0f});
  for (int n : {60, 64, 67}) Brass(t, Note{0.76, 1.2, double(n), 0.45f, (n - 64) * 0.1f});
  Bass(t, Note{0.76, 1.1, 48.0, 0.7f, 0.0f});
  Kick(t, 0.76, 0.6f);
  const int sparkle[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k) Bell(t, Note{0.85 + 0.08 * k, 0.2, double(sparkle[k]), 0.35f, 0.3f});
  Reverb(t, 0.4f, 0.8f, 0.35f);
  t.FadeEdges(0.002, 0.5);
  t.Normalize(0.8f);
  return t;
}

Track LevelFailed() {
  Track t(2.8);
  // Four falling steps, the last one held, sagging and wavering.
  const int steps[] = {55, 54, 53, 52};
  for (int k = 0; k < 4; ++k) {
    bool last = k == 3;
    Brass(t, Note{0.38 * k, last ? 1.2 : 0.3, double(steps[k]), 0.8f, 0.0f}, last ? -0.6 : -0.15);
  }
  Bass(t, Note{1.14, 1.1, 40.0, 0.4f, 0.0f});
  Reverb(t, 0.3f, 0.7f, 0.4f);
  t.FadeEdges(0.002, 0.5);
  t.Normalize(0.75f);
  return t;
}

}  // namespace synth
