// Writes RGBA pictures into an MP4 file: H.264 when an encoder for it is installed,
// else MPEG-4 Part 2, at a fixed frame rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace video {

class VideoWriter {
 public:
  VideoWriter();
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Opens `path` for pictures of width x height (odd sizes lose their last row or column).
  bool Open(const std::string& path, int width, int height, int fps, std::string& error);
  // One picture, rows top to bottom, 4 bytes a pixel; a size other than the opened one is refused.
  bool Write(const std::uint8_t* rgba, int width, int height, std::string& error);
  // Flushes the encoder and ends the file.
  bool Close(std::string& error);

  // "h264" or "mpeg4" once open.
  const std::string& codecName() const { return codec_; }
  long long framesWritten() const { return frames_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string codec_;
  long long frames_ = 0;
};

}  // namespace video
