// Turns encoded sound files (WAV in any format SDL reads, Ogg Vorbis) into 16-bit samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound {

struct Pcm {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  int frequency = 0;
};

// Recognises the format by its first bytes. nullopt, with the reason in `error`, when the
// data is neither or is damaged.
std::optional<Pcm> DecodeAudio(std::string_view bytes, std::string& error);

// Converts interleaved samples between formats with SDL's audio stream (resampling and
// channel mixing). Empty on failure.
std::vector<uint8_t> ConvertSamples(const std::vector<int16_t>& samples, int channels, int frequency,
                                    uint16_t toFormat, int toChannels, int toFrequency);

}  // namespace sound
