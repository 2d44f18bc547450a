/*
 * Reads a local MP4 through FFmpeg and turns it into RGBA pictures with times in seconds, and its
 * sound into one block of 16-bit stereo. Open() checks the container, codec, size and length and
 * prepares the decoder; Next() then feeds it packets until a picture, the end or an error comes
 * out, and Rewind() sets the decoding state back for another pass. DecodeSound() works apart from
 * these, with a reader of its own on the same path. The caller's abort flag interrupts FFmpeg's
 * reads in both.
 */
#include "MediaFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FfmpegLibrary.h"
#include "video/VideoLimits.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace video::detail {

namespace {

// The only demuxer and decoders FFmpeg may use for a file of ours (by their FFmpeg names).
constexpr const char* kDemuxers = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* kDecoders = "h264,mpeg4,aac";
// Packets in a row that the decoder refuses before the file counts as undecodable.
constexpr int kMaxBadPackets = 8;
// Bytes after a converted picture that the converter may write (a group of 64 pixels).
constexpr size_t kConvertSlack = 256;

bool AllowedVideo(AVCodecID id) { return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_MPEG4; }

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  Ffmpeg().av_strerror(code, buf, sizeof buf);
  return buf;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

// FFmpeg calls this while it reads and gives up when it returns 1. No other data is published with
// the flag, so relaxed order is enough; a null flag means no interruption.
int Interrupted(void* opaque) {
  const auto* abort = static_cast<const std::atomic<bool>*>(opaque);
  return abort && abort->load(std::memory_order_relaxed) ? 1 : 0;
}

struct InputCloser {
  void operator()(AVFormatContext* f) const { Ffmpeg().avformat_close_input(&f); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;
// Owning handles, each freed through the loaded library.
struct CodecCloser {
  void operator()(AVCodecContext* c) const { Ffmpeg().avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { Ffmpeg().av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { Ffmpeg().av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* c) const { Ffmpeg().sws_freeContext(c); }
};
struct SwrFree {
  void operator()(SwrContext* c) const { Ffmpeg().swr_free(&c); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
namespace ffmpeg {
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Scaler = std::unique_ptr<SwsContext, SwsFree>;
using Resampler = std::unique_ptr<SwrContext, SwrFree>;
}  // namespace ffmpeg

// Opens the container with the demuxer forced (no probing through every format FFmpeg
// knows), local files only, and the decoders limited to ours.
Input OpenInput(const std::string& path, const std::atomic<bool>* abort, std::string& error) {
  AVFormatContext* fmt = Ffmpeg().avformat_alloc_context();
  if (!fmt) {
    error = "out of memory";
    return nullptr;
  }
  // Set before the open, so that a stop also interrupts the reading done while opening.
  fmt->interrupt_callback.callback = Interrupted;
  fmt->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(abort);
  AVDictionary* opts = nullptr;
  Ffmpeg().av_dict_set(&opts, "protocol_whitelist", "file", 0);
  Ffmpeg().av_dict_set(&opts, "format_whitelist", kDemuxers, 0);
  Ffmpeg().av_dict_set(&opts, "codec_whitelist", kDecoders, 0);
  Ffmpeg().av_dict_set_int(&opts, "max_streams", VideoLimits::kMaxStreams, 0);
  Ffmpeg().av_dict_set(&opts, "enable_drefs", "0", 0);
  // "file:" in front: a path with a colon is never taken for another protocol.
  const std::string url = "file:" + path;
  const int rc = Ffmpeg().avformat_open_input(&fmt, url.c_str(), Ffmpeg().av_find_input_format("mp4"), &opts);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  Ffmpeg().av_dict_free(&opts);
  if (rc < 0) {
    error = "not a readable MP4 video (" + AvError(rc) + ")";
    return nullptr;  // avformat_open_input frees the context on failure
  }
  return Input(fmt);
}

Codec OpenDecoder(const AVStream* st, std::string& error) {
  const AVCodec* codec = Ffmpeg().avcodec_find_decoder(st->codecpar->codec_id);
  Codec c(codec ? Ffmpeg().avcodec_alloc_context3(codec) : nullptr);
  if (!c) {
    error = std::string("no decoder for ") + Ffmpeg().avcodec_get_name(st->codecpar->codec_id);
    return nullptr;
  }
  int rc = Ffmpeg().avcodec_parameters_to_context(c.get(), st->codecpar);
  c->thread_count = 1;  // the worker is the one core a video may take
  // The decoders count the coded area, in whole 16-pixel blocks (1080 lines are coded as 1088).
  c->max_pixels = int64_t(VideoLimits::kMaxLongSide) * ((VideoLimits::kMaxShortSide + 15) / 16 * 16);
  // The context frees this string along with itself, so it needs a copy from FFmpeg's allocator,
  // not the constant.
  c->codec_whitelist = Ffmpeg().av_strdup(kDecoders);
  c->pkt_timebase = st->time_base;
  if (rc >= 0) rc = Ffmpeg().avcodec_open2(c.get(), codec, nullptr);
  if (rc < 0) {
    error = std::string("cannot open the ") + codec->name + " decoder (" + AvError(rc) + ")";
    return nullptr;
  }
  return c;
}

// The limits apply to the longer and the shorter side, not to width and height: 1080x1920 passes
// as 1920x1080 does, while 1200x1200 fails because its shorter side is over 1080.
bool SizeAllowed(int w, int h) {
  return w > 0 && h > 0 && std::max(w, h) <= VideoLimits::kMaxLongSide && std::min(w, h) <= VideoLimits::kMaxShortSide;
}

// Where the stream's own clock begins, in seconds. A start time of 1024 in units of 1/12800 gives
// 0.08, which Next() subtracts so that times count from 0.
double StartOf(const AVStream* st) { return st->start_time == AV_NOPTS_VALUE ? 0.0 : double(st->start_time) * av_q2d(st->time_base); }

}  // namespace

// Decoding state kept between calls. The fields from lastTime down describe the current pass, and
// Rewind() sets them all back.
struct MediaFile::State {
  const std::atomic<bool>* abort = nullptr;
  Input fmt;
  Codec dec;
  ffmpeg::Frame frame;  // made by Open, once the libraries are loaded
  ffmpeg::Packet pkt;
  ffmpeg::Scaler sws;
  int stream = -1;
  double start = 0;
  double videoLength = 0;  // the picture track's own length, for the early-end check
  // Latest picture time of this pass; -1 until there is one.
  double lastTime = -1;
  bool draining = false;
  // Packets refused since the last picture came out.
  int badPackets = 0;
  // Still zero at the end of the stream, it turns the end into an error.
  int pictures = 0;
};

// The flag is borrowed, so it has to outlive this object.
MediaFile::MediaFile(const std::atomic<bool>* abort) : s_(std::make_unique<State>()) { s_->abort = abort; }
MediaFile::~MediaFile() = default;

bool MediaFile::Open(const std::string& path, std::string& error) {
  // The libraries load here, on the decoding worker, the first time a video opens.
  if (!LoadFfmpeg(&error)) return false;
  State& s = *s_;
  if (!s.frame) s.frame.reset(Ffmpeg().av_frame_alloc());
  if (!s.pkt) s.pkt.reset(Ffmpeg().av_packet_alloc());
  if (!s.frame || !s.pkt) {
    error = "out of memory";
    return false;
  }
  s.fmt = OpenInput(path, s.abort, error);
  if (!s.fmt) return false;
  AVFormatContext* fmt = s.fmt.get();
  // The sample descriptions alone leave some parameters (the picture size) unset; this
  // reads the first packets, through the allowed decoders only.
  if (const int rc = Ffmpeg().avformat_find_stream_info(fmt, nullptr); rc < 0) {
    error = "the video's streams cannot be read (" + AvError(rc) + ")";
    return false;
  }
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    AVStream* st = fmt->streams[i];
    // Takes the first real video stream; an attached picture is cover art, a still image stored as
    // a video stream.
    if (s.stream < 0 && st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
      s.stream = int(i);
    else
      st->discard = AVDISCARD_ALL;  // sound is read on its own; anything else never
    // Only notes that a sound track exists. Its codec is judged in DecodeSound(), so an
    // unsupported one does not refuse the video here.
    if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) info_.hasSound = true;
  }
  if (s.stream < 0) {
    error = "no video stream";
    return false;
  }
  AVStream* st = fmt->streams[s.stream];
  const AVCodecParameters* par = st->codecpar;
  if (!AllowedVideo(par->codec_id)) {
    error = std::string("video codec ") + Ffmpeg().avcodec_get_name(par->codec_id) + " is not supported (H.264, MPEG-4 Part 2)";
    return false;
  }
  if (!SizeAllowed(par->width, par->height)) {
    error = "video size " + std::to_string(par->width) + "x" + std::to_string(par->height) + " is outside 1920x1080";
    return false;
  }
  // The container counts in microseconds: 12,500,000 becomes 12.5 s. If the container or the
  // stream gives no length, the other's stands in; with neither, the result is 0 and the file is
  // refused.
  double length = fmt->duration > 0 ? double(fmt->duration) / AV_TIME_BASE : 0.0;
  s.videoLength = st->duration > 0 ? double(st->duration) * av_q2d(st->time_base) : length;
  if (!(length > 0)) length = s.videoLength;
  if (!std::isfinite(length) || length <= 0) {
    error = "the video's length is unknown";
    return false;
  }
  if (length > VideoLimits::kMaxSeconds) {
    error = "the video is " + Seconds(length) + " long, more than " + Seconds(VideoLimits::kMaxSeconds);
    return false;
  }
  s.dec = OpenDecoder(st, error);
  if (!s.dec) return false;
  s.start = StartOf(st);
  info_.width = par->width;
  info_.height = par->height;
  info_.length = length;
  const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  return true;
}

// Asks the decoder for a picture first and reads another packet only when it wants more input,
// since pictures do not come out one for each packet: the decoder may hold some back to reorder
// them.
MediaFile::Step MediaFile::Next(Picture& out, std::string& error) {
  State& s = *s_;
  if (!s.dec) {
    error = "no video is open";
    return Step::Error;
  }
  for (;;) {
    int rc = Ffmpeg().avcodec_receive_frame(s.dec.get(), s.frame.get());
    if (rc == 0) {
      AVFrame* f = s.frame.get();
      // The decoded size can differ from the one the container stated, and it decides how much
      // memory is written below, so it is checked again here.
      if (!SizeAllowed(f->width, f->height)) {
        error = "a picture of " + std::to_string(f->width) + "x" + std::to_string(f->height) + " is outside 1920x1080";
        Ffmpeg().av_frame_unref(f);
        return Step::Error;
      }
      // FFmpeg returns the same converter, or frees it and makes another when the size or format
      // has changed. Ownership is released before the call, or the old one would be freed twice.
      // Both sizes are equal, so only the pixel format changes.
      s.sws.reset(Ffmpeg().sws_getCachedContext(s.sws.release(), f->width, f->height, AVPixelFormat(f->format), f->width,
                                       f->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
      if (!s.sws) {
        const char* name = Ffmpeg().av_get_pix_fmt_name(AVPixelFormat(f->format));
        error = std::string("pictures in ") + (name ? name : "an unknown format") + " cannot be converted";
        Ffmpeg().av_frame_unref(f);
        return Step::Error;
      }
      out.width = f->width;
      out.height = f->height;
      // swscale's vector code writes whole groups of pixels, past the end of the last row
      // when the width is not a multiple of the group: room for that, then cut off.
      const size_t bytes = size_t(f->width) * size_t(f->height) * 4;
      out.rgba.resize(bytes + kConvertSlack);
      std::uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
      const int stride[4] = {f->width * 4, 0, 0, 0};
      Ffmpeg().sws_scale(s.sws.get(), f->data, f->linesize, 0, f->height, dst, stride);
      out.rgba.resize(bytes);  // keeps the capacity, so the next picture allocates nothing
      const AVStream* st = s.fmt->streams[s.stream];
      const int64_t ts = f->best_effort_timestamp;
      // Without a timestamp the time is the last one plus one frame. At 25 pictures a second the
      // first gets -1 + 0.04 = -0.96, which the next step lifts to 0, and the second lands on
      // 0.04.
      double t = ts == AV_NOPTS_VALUE ? s.lastTime + (info_.frameRate > 0 ? 1.0 / info_.frameRate : 0.04)
                                      : double(ts) * av_q2d(st->time_base) - s.start;
      if (!std::isfinite(t) || t < 0) t = std::max(0.0, s.lastTime);
      Ffmpeg().av_frame_unref(f);
      // Open() checked only the stated length; timestamps that run past the limit end the video
      // without an error.
      if (t > VideoLimits::kMaxSeconds) return Step::End;
      out.time = t;
      // Keeps the maximum, so a late picture with an earlier timestamp does not make the track
      // look cut short.
      s.lastTime = std::max(s.lastTime, t);
      s.badPackets = 0;
      ++s.pictures;
      return Step::Picture;
    }
    if (rc == AVERROR_EOF) {
      if (s.pictures == 0) {
        error = "no picture could be decoded";
        return Step::Error;
      }
      // A picture track that stops well before its own length was cut short.
      const double frame = info_.frameRate > 0 ? 1.0 / info_.frameRate : 0.1;
      // At 25 pictures a second the slack is max(0.5, 0.12) = 0.5 s: in a 10 s track a last
      // picture at 9.6 s ends normally, one at 9.4 s is an error. At 2 a second the slack grows to
      // 1.5 s.
      if (s.lastTime + std::max(0.5, 3 * frame) < s.videoLength) {
        error = "the video stops at " + Seconds(s.lastTime) + " of its " + Seconds(s.videoLength) + " (cut short?)";
        return Step::Error;
      }
      return Step::End;
    }
    if (rc != AVERROR(EAGAIN)) {
      error = "decoding failed (" + AvError(rc) + ")";
      return Step::Error;
    }
    if (s.draining) return Step::End;
    rc = Ffmpeg().av_read_frame(s.fmt.get(), s.pkt.get());
    if (rc < 0) {
      // A stop also makes the read fail. It is told apart first, or it would be drained like the
      // end of the file and could be reported as a cut video.
      if (Interrupted(const_cast<std::atomic<bool>*>(s.abort))) {
        error = "stopped";
        return Step::Error;
      }
      // The end of the file, or a read that fails (a cut file often ends so): drain the
      // decoder and let the length check tell the two apart.
      s.draining = true;
      // A null packet says that no input follows, so the decoder gives out the pictures it held
      // back and then reports the end.
      Ffmpeg().avcodec_send_packet(s.dec.get(), nullptr);
      continue;
    }
    if (s.pkt->stream_index != s.stream) {
      Ffmpeg().av_packet_unref(s.pkt.get());
      continue;
    }
    rc = Ffmpeg().avcodec_send_packet(s.dec.get(), s.pkt.get());
    Ffmpeg().av_packet_unref(s.pkt.get());
    if (rc < 0 && rc != AVERROR(EAGAIN) && ++s.badPackets >= kMaxBadPackets) {
      error = "the video cannot be decoded (" + AvError(rc) + ")";
      return Step::Error;
    }
  }
}

bool MediaFile::Rewind(std::string& error) {
  State& s = *s_;
  if (!s.dec) {
    error = "no video is open";
    return false;
  }
  const AVStream* st = s.fmt->streams[s.stream];
  const int64_t first = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
  // Backward picks a key frame at or before the start time; landing after it would lose the first
  // pictures.
  const int rc = Ffmpeg().av_seek_frame(s.fmt.get(), s.stream, first, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    error = "cannot go back to the start (" + AvError(rc) + ")";
    return false;
  }
  // Drops pictures held from the old position and ends draining; without it a decoder that had
  // reached its end would take no more packets.
  Ffmpeg().avcodec_flush_buffers(s.dec.get());
  s.draining = false;
  s.lastTime = -1;
  s.badPackets = 0;
  s.pictures = 0;
  return true;
}

// Reads through its own handle, so going through the sound does not move the position Next() reads
// from. A file without sound returns true with no samples. After false, out may hold part of the
// sound, which the caller has to drop.
bool MediaFile::DecodeSound(const std::string& path, const std::atomic<bool>* abort, Sound& out, std::string& error) {
  if (!LoadFfmpeg(&error)) return false;
  out = {};
  out.rate = VideoLimits::kSoundRate;
  Input fmt = OpenInput(path, abort, error);
  if (!fmt) return false;
  int index = -1;
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    AVStream* st = fmt->streams[i];
    if (index < 0 && st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
      index = int(i);
    else
      st->discard = AVDISCARD_ALL;
  }
  if (index < 0) return true;
  const AVCodecParameters* par = fmt->streams[index]->codecpar;
  if (par->codec_id != AV_CODEC_ID_AAC) {
    error = std::string("sound codec ") + Ffmpeg().avcodec_get_name(par->codec_id) + " is not supported (AAC)";
    return false;
  }
  Codec dec = OpenDecoder(fmt->streams[index], error);
  if (!dec) return false;
  ffmpeg::Frame frame(Ffmpeg().av_frame_alloc());
  ffmpeg::Packet pkt(Ffmpeg().av_packet_alloc());
  if (!frame || !pkt) {
    error = "out of memory";
    return false;
  }
  ffmpeg::Resampler swr;
  // Counts left and right values separately: 600 s x 44100 x 2 = 52,920,000.
  const size_t maxSamples = size_t(VideoLimits::kMaxSeconds) * VideoLimits::kSoundRate * 2;

  auto take = [&](AVFrame* f) -> bool {
    if (f->sample_rate <= 0 || f->sample_rate > 384000 || f->ch_layout.nb_channels <= 0 || f->ch_layout.nb_channels > 8) {
      error = "the sound's format is out of range";
      return false;
    }
    if (!swr) {
      AVChannelLayout in{};
      if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        Ffmpeg().av_channel_layout_default(&in, f->ch_layout.nb_channels);
      else
        Ffmpeg().av_channel_layout_copy(&in, &f->ch_layout);
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      SwrContext* raw = nullptr;
      int rc = Ffmpeg().swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, VideoLimits::kSoundRate, &in,
                                   AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
      Ffmpeg().av_channel_layout_uninit(&in);
      swr.reset(raw);
      if (rc < 0 || (rc = Ffmpeg().swr_init(swr.get())) < 0) {
        error = "the sound cannot be converted (" + AvError(rc) + ")";
        return false;
      }
    }
    // An upper bound in samples per channel, hence the factor of 2 for stereo. The buffer grows by
    // that much and is then cut to what was written: 1024 samples at 48000 Hz become about 941, or
    // 1882 values.
    const int room = Ffmpeg().swr_get_out_samples(swr.get(), f ? f->nb_samples : 0);
    if (room <= 0) return true;
    const size_t at = out.samples.size();
    out.samples.resize(at + size_t(room) * 2);
    std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.samples.data() + at)};
    const int got = Ffmpeg().swr_convert(swr.get(), dst, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
    out.samples.resize(at + size_t(std::max(got, 0)) * 2);
    return true;
  };
  // Takes out the frames that are ready. Wanting more input and having reached the end both count
  // as success; a frame refused by take() becomes an error code, with the message already set.
  auto drain = [&]() -> int {
    int rc;
    while ((rc = Ffmpeg().avcodec_receive_frame(dec.get(), frame.get())) == 0) {
      const bool ok = take(frame.get());
      Ffmpeg().av_frame_unref(frame.get());
      if (!ok) return AVERROR_INVALIDDATA;
    }
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
  };

  int bad = 0;
  while (out.samples.size() < maxSamples) {
    int rc = Ffmpeg().av_read_frame(fmt.get(), pkt.get());
    if (rc < 0) break;  // the end (a cut sound track keeps what was read)
    if (pkt->stream_index == index) {
      rc = Ffmpeg().avcodec_send_packet(dec.get(), pkt.get());
      if (rc < 0 && ++bad >= kMaxBadPackets) {
        Ffmpeg().av_packet_unref(pkt.get());
        error = "the sound cannot be decoded (" + AvError(rc) + ")";
        return false;
      }
      // Only refusals in a row count: seven bad packets and then a good one start again at 0.
      if (rc >= 0) bad = 0;
    }
    Ffmpeg().av_packet_unref(pkt.get());
    if (!error.empty() || drain() < 0) {
      if (error.empty()) error = "the sound cannot be decoded";
      return false;
    }
  }
  // A stop breaks the read and ends the loop too, and partial sound must not pass for the whole
  // track.
  if (Interrupted(const_cast<std::atomic<bool>*>(abort))) {
    error = "stopped";
    return false;
  }
  Ffmpeg().avcodec_send_packet(dec.get(), nullptr);
  if (drain() < 0) {
    if (error.empty()) error = "the sound cannot be decoded";
    return false;
  }
  // What the resampler still holds.
  if (swr) {
    // The resampler holds some samples back for its filter; a call without input brings them out,
    // so the last moment of sound is kept.
    const int room = Ffmpeg().swr_get_out_samples(swr.get(), 0);
    if (room > 0) {
      const size_t at = out.samples.size();
      out.samples.resize(at + size_t(room) * 2);
      std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.samples.data() + at)};
      const int got = Ffmpeg().swr_convert(swr.get(), dst, room, nullptr, 0);
      out.samples.resize(at + size_t(std::max(got, 0)) * 2);
    }
  }
  // The loop tests the limit only between packets, so the last ones can overshoot it.
  if (out.samples.size() > maxSamples) out.samples.resize(maxSamples);
  return true;
}

}  // namespace video::detail
