// The FFmpeg side of the player: one opened video file, its checks, and decoding into
// RGBA pictures and 16-bit sound. Used on the decoding worker only; nothing here logs
// (the frame thread does, with the messages it is given).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace video::detail {

struct StreamInfo {
  int width = 0;
  int height = 0;
  double length = 0;      // seconds
  double frameRate = 0;   // frames per second (0 when unknown)
  bool hasSound = false;
};

struct Picture {
  double time = 0;  // seconds from the start
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
};

struct Sound {
  std::vector<std::int16_t> samples;  // interleaved stereo
  int channels = 2;
  int rate = 0;
};

class MediaFile {
 public:
  // `abort` (may be null) is polled inside FFmpeg's reads, so a stop ends a slow open.
  explicit MediaFile(const std::atomic<bool>* abort = nullptr);
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  // Opens `path` and checks it against VideoLimits; false with a message.
  bool Open(const std::string& path, std::string& error);
  const StreamInfo& info() const { return info_; }

  enum class Step { Picture, End, Error };
  // Decodes the next picture into `out` (its buffer is reused when large enough).
  Step Next(Picture& out, std::string& error);
  // Back to the first picture.
  bool Rewind(std::string& error);

  // Decodes the whole sound track of `path` (a second reading of the file, so that the
  // pictures' reading is not disturbed). True with no samples when there is no sound.
  static bool DecodeSound(const std::string& path, const std::atomic<bool>* abort, Sound& out, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> s_;
  StreamInfo info_;
};

}  // namespace video::detail
