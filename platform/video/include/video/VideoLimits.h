// What the video player accepts. Everything else is refused with a message before a
// frame is decoded.
//   container  MP4 / QuickTime ("mov" demuxer, no external data references)
//   video      H.264 or MPEG-4 Part 2, at most 1920 x 1080 (either way round)
//   sound      AAC (optional); other streams (subtitles, data, timecodes) are never decoded
//   length     known, and at most 10 minutes
#pragma once

namespace video {

struct VideoLimits {
  static constexpr int kMaxLongSide = 1920;
  static constexpr int kMaxShortSide = 1080;
  static constexpr double kMaxSeconds = 600;
  static constexpr int kMaxStreams = 8;
  // The sound is decoded whole when the video is prepared, at this rate, in stereo.
  static constexpr int kSoundRate = 44100;
};

}  // namespace video
