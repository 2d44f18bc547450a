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
// data is neither, is damaged, holds no samples or exceeds the clip limits (AudioClip.h).
std::optional<Pcm> DecodeAudio(std::string_view bytes, std::string& error);

// The two readers behind DecodeAudio; each checks the limits before it allocates samples.
std::optional<Pcm> DecodeWav(std::string_view bytes, std::string& error);
std::optional<Pcm> DecodeOgg(std::string_view bytes, std::string& error);

// Empty when `channels` and `frequency` are within the clip limits, else the reason.
std::string CheckFormat(int channels, int frequency);
// The most sample frames a clip of that frequency may hold.
int64_t MaxFrames(int frequency);

// Converts interleaved samples between formats with SDL's audio stream (resampling and
// channel mixing). Empty on failure.
std::vector<uint8_t> ConvertSamples(const std::vector<int16_t>& samples, int channels, int frequency,
                                    uint16_t toFormat, int toChannels, int toFrequency);
std::vector<uint8_t> ConvertBytes(const uint8_t* data, size_t bytes, uint16_t fromFormat, int channels,
                                  int frequency, uint16_t toFormat, int toChannels, int toFrequency);

}  // namespace sound
