// WAV files through SDL's reader, after a look at the headers so that a file claiming more
// channels, a higher rate or more samples than a clip may hold is refused before decoding.
#include <SDL.h>

#include <cstring>

#include "Decode.h"
#include "sound/AudioClip.h"

namespace sound {
namespace {

uint32_t U32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// What the first "fmt " and "data" chunks claim; the data size is cut to the bytes present.
struct Header {
  bool haveFormat = false;
  uint16_t tag = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  uint64_t dataBytes = 0;
};

Header ReadHeader(std::string_view b) {
  Header h;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size() && !h.haveFormat) {
      h.haveFormat = true;
      h.tag = U16(b, body);
      h.channels = U16(b, body + 2);
      h.rate = U32(b, body + 4);
      h.bits = U16(b, body + 14);
    } else if (id == "data") {
      h.dataBytes = std::min<uint64_t>(size, b.size() - body);
      break;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
    if (at < body) break;
  }
  return h;
}

void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// The file with every size field cut to the bytes present: SDL allocates a chunk's claimed
// size before reading it, so a few bytes claiming 4 GB would take 4 GB.
std::string CutClaimsToTheFile(std::string_view b) {
  std::string out(b);
  if (U32(out, 4) > out.size() - 8) PutU32(out, 4, static_cast<uint32_t>(out.size() - 8));
  size_t at = 12;
  while (at + 8 <= out.size()) {
    const size_t body = at + 8;
    uint64_t size = U32(out, at + 4);
    if (body + size > out.size()) {
      size = out.size() - body;
      PutU32(out, at + 4, static_cast<uint32_t>(size));
    }
    at = body + size + (size & 1);
  }
  return out;
}

// Plain integer and float samples: their count follows from the data size.
bool IsPlainSamples(uint16_t tag) { return tag == 1 || tag == 3 || tag == 0xFFFE; }

}  // namespace

std::optional<Pcm> DecodeWav(std::string_view original, std::string& error) {
  if (original.size() < 12 || original.size() > static_cast<size_t>(INT32_MAX)) {
    error = original.size() < 12 ? "not a WAV file" : "the file is too large";
    return std::nullopt;
  }
  const std::string file = CutClaimsToTheFile(original);
  const std::string_view bytes = file;
  Header h = ReadHeader(bytes);
  if (h.haveFormat) {
    if (std::string bad = CheckFormat(h.channels, static_cast<int>(std::min<uint32_t>(h.rate, INT32_MAX))); !bad.empty()) {
      error = "the file has " + bad;
      return std::nullopt;
    }
    if (IsPlainSamples(h.tag) && h.bits >= 8) {
      uint64_t frames = h.dataBytes / (uint64_t(h.channels) * (h.bits / 8));
      if (frames > static_cast<uint64_t>(MaxFrames(static_cast<int>(h.rate)))) {
        error = "the file is longer than the " + std::to_string(AudioClip::kMaxSeconds) + " s a clip may last";
        return std::nullopt;
      }
    }
  }

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec decoded;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &decoded, &buf, &len)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  // The same checks on what SDL actually decoded (compressed formats, odd headers).
  std::string bad = CheckFormat(decoded.channels, decoded.freq);
  const uint64_t frameBytes = uint64_t(SDL_AUDIO_BITSIZE(decoded.format) / 8) * (decoded.channels ? decoded.channels : 1);
  const uint64_t frames = len / frameBytes;
  if (bad.empty() && frames > static_cast<uint64_t>(MaxFrames(decoded.freq))) bad = "more than the " + std::to_string(AudioClip::kMaxSeconds) + " s a clip may last";
  if (bad.empty() && (frames == 0 || !buf)) bad = "no samples";
  if (!bad.empty()) {
    SDL_FreeWAV(buf);
    error = "the file has " + bad;
    return std::nullopt;
  }

  Pcm pcm;
  pcm.channels = decoded.channels;
  pcm.frequency = decoded.freq;
  if (decoded.format == AUDIO_S16SYS) {
    pcm.samples.resize(len / 2);
    std::memcpy(pcm.samples.data(), buf, pcm.samples.size() * 2);
  } else {
    auto out = ConvertBytes(buf, len, decoded.format, decoded.channels, decoded.freq, AUDIO_S16SYS, decoded.channels, decoded.freq);
    pcm.samples.resize(out.size() / 2);
    if (!out.empty()) std::memcpy(pcm.samples.data(), out.data(), pcm.samples.size() * 2);
  }
  SDL_FreeWAV(buf);
  if (pcm.samples.empty()) {
    error = "its samples couldn't be converted";
    return std::nullopt;
  }
  return pcm;
}

}  // namespace sound
