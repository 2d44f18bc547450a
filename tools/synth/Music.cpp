// The two music loops: a relaxed one for the menus, a driving one for play.
#include <cstdint>

#include "Dsp.h"
#include "Score.h"
#include "Sounds.h"

namespace synth {
namespace {

// One bar of harmony. The arpeggios index chord[0] to chord[2], so a chord needs at least three
// notes.
struct Bar {
  std::vector<int> chord;  // pad voicing
  int bass;                // bass root
};

// Ends a loop: effects on each bus, the tails folded into the start, a common level.
Track FinishLoop(Track& music, Track& drums, size_t loopFrames, float musicWet, float drumWet) {
  // The order matters: reverb runs per bus so the drums can stay drier, folding follows so that
  // reverb tails wrap round too, and normalizing comes last because the folded tails can raise the
  // peak. Both arguments are changed in place; the return value is a copy of `music`.
  Reverb(music, musicWet, 0.8f, 0.4f);
  Reverb(drums, drumWet, 0.5f, 0.5f);
  music.Mix(drums);
  music.FoldLoop(loopFrames);
  music.Normalize(0.8f);
  return music;
}

}  // namespace

Track MenuMusic() {
  const Tempo tempo{120};
  const int kBars = 8;
  const double loopSeconds = tempo.Beats(4 * kBars);  // 16 s
  const std::vector<Bar> bars = {
      {{60, 64, 67}, 48}, {{60, 64, 69}, 45}, {{60, 65, 69}, 41}, {{59, 62, 67}, 43},
      {{60, 64, 67}, 48}, {{59, 64, 67}, 40}, {{60, 65, 69}, 41}, {{59, 62, 67}, 43},
  };
  // The extra 3 s catch notes and reverb that ring past the last bar. Without them Track::Add
  // would drop those samples and FoldLoop would have nothing to bring round.
  Track music(loopSeconds + 3.0), drums(loopSeconds + 3.0);
  // Each noisy hit takes the next seed, so repeats do not sound identical yet the piece stays
  // reproducible. Inserting a seeded call shifts the seeds of those after it. Eight bars of 18
  // seeded hits use 1 to 144.
  uint32_t seed = 1;
  for (int b = 0; b < kBars; ++b) {
    const double bar = 4.0 * b;
    const Bar& c = bars[b];
    // The pan follows the pitch, not the place in the chord: 60 goes left (-0.3), 64 to the
    // centre, 65 right (0.3).
    for (int n : c.chord) Pad(music, At(tempo, bar, 3.8, n, 0.5f, (n % 3 - 1) * 0.3f));
    // Arpeggio in eighths over the chord: up, and back to the middle.
    const int arp[] = {c.chord[0], c.chord[1], c.chord[2], c.chord[1]};
    // Played an octave above the pad, with the four-note figure twice per bar and the on-beat
    // notes louder.
    for (int k = 0; k < 8; ++k)
      Pluck(music, At(tempo, bar + 0.5 * k, 0.45, arp[k % 4] + 12, k % 2 ? 0.22f : 0.3f, 0.45f), seed++);
    Bass(music, At(tempo, bar, 1.4, c.bass, 0.6f));
    Bass(music, At(tempo, bar + 1.5, 0.45, c.bass, 0.45f));
    Bass(music, At(tempo, bar + 2, 0.9, c.bass, 0.55f));
    // The last beat moves up to the fifth (7 semitones) to lead into the next bar.
    Bass(music, At(tempo, bar + 3, 0.9, c.bass + 7, 0.5f));
    Kick(drums, tempo.Beats(bar), 0.45f);
    Kick(drums, tempo.Beats(bar + 2), 0.4f);
    Snare(drums, tempo.Beats(bar + 1), 0.16f, seed++);
    Snare(drums, tempo.Beats(bar + 3), 0.18f, seed++);
    // The off-beat eighths are the louder ones, between the kick and snare beats.
    for (int k = 0; k < 8; ++k) HiHat(drums, tempo.Beats(bar + 0.5 * k), k % 2 ? 0.3f : 0.16f, seed++);
  }
  // Each row adds up to 4 beats, matching one entry of `bars`. A row with another sum would shift
  // the rest of the tune against the chords.
  const auto melody = Phrase({
      {1, 76}, {1, 79}, {1, 81}, {1, 79},    // C
      {2, 76}, {1, 72}, {1, 74},             // Am
      {1, 72}, {1, 69}, {1, 72}, {1, 77},    // F
      {2, 74}, {1, 71}, {1, 74},             // G
      {1, 76}, {1, 79}, {1, 84}, {.5, 83}, {.5, 81},  // C
      {2, 79}, {1, 76}, {1, 79},             // Em
      {1, 81}, {1, 79}, {1, 77}, {1, 76},    // F
      {3, 74}, {1, -1},                      // G, a breath before the loop starts again
  });
  for (const Step& s : melody) Keys(music, At(tempo, s.beat, s.beats * 0.9, s.midi, 0.55f, -0.15f));
  return FinishLoop(music, drums, static_cast<size_t>(loopSeconds * kRate), 0.45f, 0.12f);
}

Track GameplayMusic() {
  const Tempo tempo{140};
  const int kBars = 8;
  const double loopSeconds = tempo.Beats(4 * kBars);  // about 13.7 s
  const std::vector<Bar> bars = {
      {{57, 60, 64}, 45}, {{57, 60, 65}, 41}, {{55, 60, 64}, 48}, {{55, 59, 62}, 43},
      {{57, 60, 64}, 45}, {{57, 60, 65}, 41}, {{55, 59, 62}, 43}, {{56, 59, 64}, 40},
  };
  // The lead has its own track so that its echo does not touch the pads, plucks and bass.
  Track music(loopSeconds + 3.0), lead(loopSeconds + 3.0), drums(loopSeconds + 3.0);
  uint32_t seed = 1000;
  for (int b = 0; b < kBars; ++b) {
    const double bar = 4.0 * b;
    const Bar& c = bars[b];
    for (int n : c.chord) Pad(music, At(tempo, bar, 3.9, n, 0.32f, (n % 3 - 1) * 0.35f));
    // Sixteenth arpeggio, quiet, for motion.
    const int arp[] = {c.chord[0] + 12, c.chord[2] + 12, c.chord[1] + 12, c.chord[2] + 12};
    // The first sixteenth of each beat is accented.
    for (int k = 0; k < 16; ++k)
      Pluck(music, At(tempo, bar + 0.25 * k, 0.2, arp[k % 4], k % 4 ? 0.14f : 0.2f, 0.5f), seed++);
    // Driving eighth-note bass with octave jumps.
    const int pattern[] = {0, 0, 12, 0, 0, 12, 0, 7};
    // The pattern is in semitones above the root: for root 45 the bar runs 45, 45, 57, 45, 45, 57,
    // 45, 52.
    for (int k = 0; k < 8; ++k)
      Bass(music, At(tempo, bar + 0.5 * k, 0.42, c.bass + pattern[k], k % 2 ? 0.5f : 0.65f));
    Kick(drums, tempo.Beats(bar), 0.8f);
    Kick(drums, tempo.Beats(bar + 2), 0.75f);
    // An extra kick in every second bar pushes toward its last beat.
    if (b % 2) Kick(drums, tempo.Beats(bar + 2.5), 0.55f);
    Snare(drums, tempo.Beats(bar + 1), 0.5f, seed++);
    // The last bar swaps the snare on beat 4 for four sixteenths rising from 0.3 to 0.54.
    if (b == kBars - 1) {
      // A fill into the top of the loop.
      for (int k = 0; k < 4; ++k) Snare(drums, tempo.Beats(bar + 3 + 0.25 * k), 0.3f + 0.08f * k, seed++);
    } else {
      Snare(drums, tempo.Beats(bar + 3), 0.5f, seed++);
    }
    for (int k = 0; k < 8; ++k) {
      // The open hat falls on the last eighth of every second bar, marking two-bar groups.
      bool open = (b % 2 == 1) && k == 7;
      HiHat(drums, tempo.Beats(bar + 0.5 * k), k % 2 ? 0.4f : 0.25f, seed++, open);
    }
  }
  // These rows also total 4 beats each, 32 in all; the closing rest fills the last bar out.
  const auto melody = Phrase({
      {.5, 69}, {.5, 72}, {1, 76}, {.5, 74}, {.5, 72}, {1, 76},  // Am
      {1.5, 77}, {.5, 76}, {1, 72}, {1, 69},                     // F
      {.5, 67}, {.5, 72}, {1, 76}, {1, 79}, {1, 76},             // C
      {1.5, 74}, {.5, 71}, {2, 67},                              // G
      {.5, 69}, {.5, 72}, {1, 76}, {1, 81}, {1, 79},             // Am
      {.5, 77}, {.5, 76}, {1, 77}, {1, 81}, {1, 77},             // F
      {1, 79}, {.5, 77}, {.5, 76}, {1, 74}, {1, 71},             // G
      {1, 68}, {1, 71}, {1.5, 76}, {.5, -1},                     // E
  });
  for (const Step& s : melody) Lead(lead, At(tempo, s.beat, s.beats * 0.85, s.midi, 0.6f, -0.1f));
  // Three quarters of a beat is about 0.32 s at 140 bpm, so repeats land on the sixteenth grid.
  // The echo has to be applied before the lead is mixed in.
  PingPongEcho(lead, tempo.Beats(0.75), 0.3f, 0.3f);
  music.Mix(lead);
  return FinishLoop(music, drums, static_cast<size_t>(loopSeconds * kRate), 0.3f, 0.08f);
}

}  // namespace synth
