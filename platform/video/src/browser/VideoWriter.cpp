#include "video/VideoWriter.h"

// The browser build's FFmpeg carries decoders only, so no video file can be written there.
namespace video {

namespace {
constexpr const char* kNoWriter = "Video writing is not available in the browser build (it has no video encoder)";
}

struct VideoWriter::Impl {};

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

bool VideoWriter::Open(const std::string&, int, int, int, std::string& error) {
  error = kNoWriter;
  return false;
}

bool VideoWriter::Write(const std::uint8_t*, int, int, std::string& error) {
  error = kNoWriter;
  return false;
}

bool VideoWriter::Close(std::string& error) {
  error = kNoWriter;
  return false;
}

}  // namespace video
