/*
 * Picks a reader from the first bytes of encoded data, supplies the limits both readers check, and
 * converts raw samples through an SDL audio stream. The checks and readers report failure as text,
 * the conversions as an empty vector. ConvertSamples is the 16-bit entry to ConvertBytes.
 */
#include "Decode.h"

#include <SDL.h>

#include "sound/AudioClip.h"

namespace sound {

std::string CheckFormat(int channels, int frequency) {
  // The text completes a caller's sentence, as in "the file has 0 channels".
  if (channels < 1 || channels > AudioClip::kMaxChannels)
    return std::to_string(channels) + " channels (1 to " + std::to_string(AudioClip::kMaxChannels) + " are played)";
  if (frequency < 1 || frequency > AudioClip::kMaxFrequency)
    return "a rate of " + std::to_string(frequency) + " Hz (up to " + std::to_string(AudioClip::kMaxFrequency) +
           " Hz is played)";
  return {};
}

// Widened before multiplying so that the product can't overflow an int.
int64_t MaxFrames(int frequency) { return static_cast<int64_t>(AudioClip::kMaxSeconds) * frequency; }

std::optional<Pcm> DecodeAudio(std::string_view bytes, std::string& error) {
  // The size tests come first because substr throws when its start is past the end.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return DecodeWav(bytes, error);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return DecodeOgg(bytes, error);
  error = "neither WAV nor Ogg data";
  return std::nullopt;
}

std::vector<uint8_t> ConvertBytes(const uint8_t* data, size_t bytes, uint16_t fromFormat, int channels,
                                  int frequency, uint16_t toFormat, int toChannels, int toFrequency) {
  std::vector<uint8_t> out;
  // SDL takes lengths as int, so larger input yields an empty result.
  if (!data || bytes == 0 || bytes > static_cast<size_t>(SDL_MAX_SINT32)) return out;
  SDL_AudioStream* stream = SDL_NewAudioStream(fromFormat, static_cast<Uint8>(channels), frequency, toFormat,
                                               static_cast<Uint8>(toChannels), toFrequency);
  if (!stream) return out;
  // The flush releases samples the resampler holds back; without it the end of the sound could be
  // missing.
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  SDL_FreeAudioStream(stream);
  return out;
}

std::vector<uint8_t> ConvertSamples(const std::vector<int16_t>& samples, int channels, int frequency,
                                    uint16_t toFormat, int toChannels, int toFrequency) {
  return ConvertBytes(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2, AUDIO_S16SYS, channels,
                      frequency, toFormat, toChannels, toFrequency);
}

}  // namespace sound
