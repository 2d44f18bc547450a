#include "AdClip.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Painter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace videogen {

namespace {

constexpr int kSampleRate = 44100;

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Closes the file before freeing the context that points to it. `pb` is still null if setup fails
// before the file is opened, and is then skipped.
struct OutputCloser {
  void operator()(AVFormatContext* oc) const {
    if (!oc) return;
    if (oc->pb && !(oc->oformat->flags & AVFMT_NOFILE)) avio_closep(&oc->pb);
    avformat_free_context(oc);
  }
};

// The writer's own owning handles: the tool stands beside the player, not on it.
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Scaler = std::unique_ptr<SwsContext, SwsFree>;

// One encoder and the stream it feeds.
struct Track {
  Codec codec;
  AVStream* stream = nullptr;
};

// Sends `frame` (null: the end) and writes every packet the encoder gives back.
int Encode(AVFormatContext* oc, Track& t, AVFrame* frame, AVPacket* pkt) {
  int rc = avcodec_send_frame(t.codec.get(), frame);
  if (rc < 0) return rc;
  // One frame may yield no packet or several, so the encoder is read until it has no more to give.
  // EAGAIN (wants more input) and EOF (fully drained) are the normal ways out and count as
  // success.
  while ((rc = avcodec_receive_packet(t.codec.get(), pkt)) >= 0) {
    // The encoder counts in its own time base, but the muxer may have picked another for the
    // stream. With 1/30 and 1/15360, for example, a timestamp of 30 becomes 15360.
    av_packet_rescale_ts(pkt, t.codec->time_base, t.stream->time_base);
    pkt->stream_index = t.stream->index;
    // The muxer takes over the packet's data and leaves `pkt` blank, so it can be reused without
    // an unref.
    if ((rc = av_interleaved_write_frame(oc, pkt)) < 0) return rc;
  }
  return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
}

// The melody: the tone and its fifth and octave, one note per half second, with a soft
// attack and decay so that no note clicks.
float ToneSample(const ClipPlan& plan, long long n) {
  static constexpr float kSteps[] = {1.0f, 1.25f, 1.5f, 2.0f, 1.5f, 1.25f};
  const double t = double(n) / kSampleRate;
  const long long note = static_cast<long long>(t / 0.5);
  const double inNote = t - double(note) * 0.5;
  // The six steps repeat every 3 s. With a 440 Hz tone, t = 1.2 s is note 2, 0.2 s in, at 660 Hz.
  const double hz = plan.toneHz * kSteps[size_t(note % 6)];
  const double envelope = std::min(1.0, inNote / 0.02) * std::exp(-inNote * 4.0);
  // Silent at the very end, so the clip's sound does not stop mid-note.
  const double tail = std::min(1.0, std::max(0.0, (plan.seconds - t) / 0.05));
  return float(0.3 * envelope * tail * std::sin(2.0 * M_PI * hz * t));
}

}  // namespace

bool WriteAdClip(const std::string& path, const ClipPlan& plan, std::string& error) {
  if (plan.width <= 0 || plan.height <= 0 || plan.width % 2 || plan.height % 2 || plan.fps <= 0 || plan.seconds <= 0) {
    error = "a clip needs an even size, a frame rate and a length";
    return false;
  }
  AVFormatContext* raw = nullptr;
  int rc = avformat_alloc_output_context2(&raw, nullptr, "mp4", path.c_str());
  std::unique_ptr<AVFormatContext, OutputCloser> oc(raw);
  if (rc < 0 || !oc) {
    error = "no MP4 muxer: " + AvError(rc);
    return false;
  }
  oc->flags |= AVFMT_FLAG_BITEXACT;

  auto open = [&](Track& t, AVCodecID id, auto configure) -> bool {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) {
      error = std::string("no encoder for ") + avcodec_get_name(id);
      return false;
    }
    t.codec.reset(avcodec_alloc_context3(codec));
    t.stream = avformat_new_stream(oc.get(), nullptr);
    if (!t.codec || !t.stream) {
      error = "out of memory";
      return false;
    }
    configure(*t.codec, *codec);
    t.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    t.codec->thread_count = 1;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) t.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(t.codec.get(), codec, nullptr)) < 0 ||
        (rc = avcodec_parameters_from_context(t.stream->codecpar, t.codec.get())) < 0) {
      error = std::string("cannot open the ") + codec->name + " encoder: " + AvError(rc);
      return false;
    }
    t.stream->time_base = t.codec->time_base;
    return true;
  };

  Track video, audio;
  if (!open(video, AV_CODEC_ID_MPEG4, [&](AVCodecContext& c, const AVCodec&) {
        c.width = plan.width;
        c.height = plan.height;
        c.time_base = {1, plan.fps};
        c.framerate = {plan.fps, 1};
        c.pix_fmt = AV_PIX_FMT_YUV420P;
        c.gop_size = plan.fps;  // a key frame every second
        c.max_b_frames = 0;
        // Constant quality: flat colours and shapes need few bits.
        c.flags |= AV_CODEC_FLAG_QSCALE;
        c.global_quality = FF_QP2LAMBDA * 4;
      }))
    return false;
  if (plan.sound && !open(audio, AV_CODEC_ID_AAC, [&](AVCodecContext& c, const AVCodec&) {
        c.sample_fmt = AV_SAMPLE_FMT_FLTP;
        c.sample_rate = kSampleRate;
        c.bit_rate = 64000;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&c.ch_layout, &mono);
        c.time_base = {1, kSampleRate};
      }))
    return false;

  if ((rc = avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = "cannot write " + path + ": " + AvError(rc);
    return false;
  }
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "movflags", "+faststart", 0);  // the index before the data
  rc = avformat_write_header(oc.get(), &opts);
  av_dict_free(&opts);
  if (rc < 0) {
    error = "cannot start " + path + ": " + AvError(rc);
    return false;
  }

  Packet pkt(av_packet_alloc());
  Frame picture(av_frame_alloc());
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = plan.width;
  picture->height = plan.height;
  if (!pkt || av_frame_get_buffer(picture.get(), 0) < 0) {
    error = "out of memory";
    return false;
  }
  Scaler sws(sws_getContext(plan.width, plan.height, AV_PIX_FMT_RGBA, plan.width,
                                                          plan.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT,
                                                          nullptr, nullptr, nullptr));
  Frame sound;
  if (plan.sound) {
    sound.reset(av_frame_alloc());
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = kSampleRate;
    av_channel_layout_copy(&sound->ch_layout, &audio.codec->ch_layout);
    sound->nb_samples = audio.codec->frame_size;
    if (av_frame_get_buffer(sound.get(), 0) < 0) {
      error = "out of memory";
      return false;
    }
  }

  Painter painter(plan);
  const int frames = static_cast<int>(std::lround(plan.seconds * plan.fps));
  const long long samples = static_cast<long long>(std::llround(plan.seconds * kSampleRate));
  long long written = 0;
  for (int i = 0; i < frames; ++i) {
    const std::vector<std::uint8_t>& rgba = painter.Draw(i);
    if (av_frame_make_writable(picture.get()) < 0) {
      error = "out of memory";
      return false;
    }
    const std::uint8_t* src[1] = {rgba.data()};
    const int stride[1] = {plan.width * 4};
    sws_scale(sws.get(), src, stride, 0, plan.height, picture->data, picture->linesize);
    picture->pts = i;
    if ((rc = Encode(oc.get(), video, picture.get(), pkt.get())) < 0) {
      error = "video encoding failed: " + AvError(rc);
      return false;
    }
    // The sound keeps pace with the pictures, so the muxer interleaves them closely.
    const long long due = std::min(samples, static_cast<long long>(double(i + 1) / plan.fps * kSampleRate));
    while (plan.sound && written < due) {
      if (av_frame_make_writable(sound.get()) < 0) {
        error = "out of memory";
        return false;
      }
      const int n = static_cast<int>(std::min<long long>(sound->nb_samples, samples - written));
      auto* out = reinterpret_cast<float*>(sound->data[0]);
      for (int k = 0; k < sound->nb_samples; ++k) out[k] = k < n ? ToneSample(plan, written + k) : 0.0f;
      sound->pts = written;
      written += sound->nb_samples;
      if ((rc = Encode(oc.get(), audio, sound.get(), pkt.get())) < 0) {
        error = "sound encoding failed: " + AvError(rc);
        return false;
      }
    }
  }
  if ((rc = Encode(oc.get(), video, nullptr, pkt.get())) < 0 ||
      (plan.sound && (rc = Encode(oc.get(), audio, nullptr, pkt.get())) < 0) || (rc = av_write_trailer(oc.get())) < 0) {
    error = "cannot finish " + path + ": " + AvError(rc);
    return false;
  }
  return true;
}

}  // namespace videogen
