/*
 * Builds the complete WAV file in memory, a 44-byte header followed by the samples, and writes it
 * in one go. The sizes in the header come from the frame count up front, so nothing has to be
 * patched later. The Put helpers append the low byte first, as WAV requires, whatever the byte
 * order of the machine.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace synth {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

int16_t ToPcm(float s) {
  float c = std::clamp(s, -1.0f, 1.0f);
  // Scaling by 32767 keeps +1 within 16 bits; -1 becomes -32767, so the range is symmetric.
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

bool WriteWav(const std::string& path, const Track& track, int channels) {
  const uint32_t frames = static_cast<uint32_t>(track.frames());
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples. One mono second at 44100 Hz has 88200 data bytes, giving
  // 88236.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, static_cast<uint32_t>(track.rate));
  Put32(out, static_cast<uint32_t>(track.rate * channels * 2));
  Put16(out, static_cast<uint32_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    if (channels == 1) {
      // Averaging rather than summing keeps the result in range when both channels are.
      Put16(out, static_cast<uint16_t>(ToPcm(0.5f * (track.left[i] + track.right[i]))));
    } else {
      Put16(out, static_cast<uint16_t>(ToPcm(track.left[i])));
      Put16(out, static_cast<uint16_t>(ToPcm(track.right[i])));
    }
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

}  // namespace synth
