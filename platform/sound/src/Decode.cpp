#include "Decode.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace sound {
namespace {

std::vector<uint8_t> Convert(const uint8_t* data, size_t bytes, SDL_AudioFormat from, int channels, int frequency,
                             SDL_AudioFormat to, int toChannels, int toFrequency) {
  std::vector<uint8_t> out;
  SDL_AudioStream* stream = SDL_NewAudioStream(from, static_cast<Uint8>(channels), frequency, to,
                                               static_cast<Uint8>(toChannels), toFrequency);
  if (!stream) return out;
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  SDL_FreeAudioStream(stream);
  return out;
}

std::optional<Pcm> DecodeWav(std::string_view bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wavFormat;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  Pcm pcm;
  pcm.channels = wavFormat.channels;
  pcm.frequency = wavFormat.freq;
  if (wavFormat.format == AUDIO_S16SYS) {
    pcm.samples.resize(len / 2);
    std::memcpy(pcm.samples.data(), buf, pcm.samples.size() * 2);
  } else {
    auto out = Convert(buf, len, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, wavFormat.channels, wavFormat.freq);
    pcm.samples.resize(out.size() / 2);
    std::memcpy(pcm.samples.data(), out.data(), pcm.samples.size() * 2);
  }
  SDL_FreeWAV(buf);
  if (pcm.channels <= 0 || pcm.frequency <= 0) {
    error = "no channels";
    return std::nullopt;
  }
  return pcm;
}

std::optional<Pcm> DecodeOgg(std::string_view bytes, std::string& error) {
  int channels = 0, rate = 0;
  short* out = nullptr;
  int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &channels, &rate, &out);
  if (frames < 0 || !out || channels <= 0 || rate <= 0) {
    std::free(out);
    error = "not a readable Ogg Vorbis stream";
    return std::nullopt;
  }
  Pcm pcm;
  pcm.channels = channels;
  pcm.frequency = rate;
  pcm.samples.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(out);
  return pcm;
}

}  // namespace

std::optional<Pcm> DecodeAudio(std::string_view bytes, std::string& error) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return DecodeWav(bytes, error);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return DecodeOgg(bytes, error);
  error = "neither WAV nor Ogg data";
  return std::nullopt;
}

std::vector<uint8_t> ConvertSamples(const std::vector<int16_t>& samples, int channels, int frequency,
                                    uint16_t toFormat, int toChannels, int toFrequency) {
  return Convert(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2, AUDIO_S16SYS, channels,
                 frequency, toFormat, toChannels, toFrequency);
}

}  // namespace sound
