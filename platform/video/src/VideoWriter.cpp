/*
 * Encodes RGBA pictures into an MP4 file without sound. Open builds the muxer, encoder, converter
 * and a reusable frame in an Impl, and Write converts each picture to YUV 4:2:0 and sends it to
 * the encoder. Drain moves finished packets from the encoder to the file, after each picture and
 * once more at the end. Close must follow the last Write, since it flushes the encoder and writes
 * the trailer; destroying the writer only releases things.
 */
#include "video/VideoWriter.h"

#include <memory>

#include "FfmpegLibrary.h"

namespace video {

namespace {

// FFmpeg through the table loaded on first use, as the player does: a run that writes no
// video maps none of its libraries.
const detail::FfmpegLibrary& F() { return detail::Ffmpeg(); }

struct CodecCloser {
  // FFmpeg's free functions for contexts, frames and packets take the address of a pointer and
  // null it; here that is the deleter's own copy.
  void operator()(AVCodecContext* c) const { F().avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { F().av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { F().av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { F().sws_freeContext(s); }
};

std::string AvError(int rc) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  F().av_strerror(rc, text, sizeof(text));
  return text;
}

// H.264 through a software encoder (hardware ones need a device); else MPEG-4 Part 2,
// which every FFmpeg build carries.
const AVCodec* PickEncoder() {
  // A name this FFmpeg build does not know gives null, and the next is tried. The result may be
  // null after the fallback too, which Open checks.
  for (const char* name : {"libx264", "libopenh264"})
    if (const AVCodec* c = F().avcodec_find_encoder_by_name(name)) return c;
  return F().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

}  // namespace

struct VideoWriter::Impl {
  AVFormatContext* out = nullptr;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  // Belongs to `out` and is freed with it, hence the plain pointer.
  AVStream* stream = nullptr;
  std::unique_ptr<AVFrame, FrameFree> picture;
  std::unique_ptr<AVPacket, PacketFree> packet;
  std::unique_ptr<SwsContext, SwsFree> scaler;
  int width = 0, height = 0;
  bool headerWritten = false;

  ~Impl() {
    if (out) {
      // Freeing the format context does not close its file, so the file is closed first, while
      // `out` can still be read.
      if (out->pb) F().avio_closep(&out->pb);
      F().avformat_free_context(out);
    }
  }

  int Drain() {
    int rc;
    while ((rc = F().avcodec_receive_packet(codec.get(), packet.get())) == 0) {
      // The encoder counts in frames, the muxer in its own ticks: at 30 fps, picture 45 becomes
      // 23040 if the stream counts in 1/15360 s.
      F().av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if ((rc = F().av_interleaved_write_frame(out, packet.get())) < 0) return rc;
    }
    // EAGAIN means the encoder wants another picture, EOF that it is fully flushed; both are
    // normal ends of the loop.
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
  }
};

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default;

bool VideoWriter::Open(const std::string& path, int width, int height, int fps, std::string& error) {
  // YUV 4:2:0 halves the colour planes both ways, so sizes are rounded down to even: 1921 becomes
  // 1920, and 1 becomes 0, which is refused below.
  width &= ~1;
  height &= ~1;
  std::string why;
  if (!detail::LoadFfmpeg(&why)) return error = why, false;
  F().av_log_set_level(AV_LOG_ERROR);  // the encoders' own statistics are not the game's log
  if (width <= 0 || height <= 0 || fps <= 0) return error = "a video needs a size and a frame rate", false;
  auto impl = std::make_unique<Impl>();
  int rc = F().avformat_alloc_output_context2(&impl->out, nullptr, "mp4", path.c_str());
  if (rc < 0 || !impl->out) return error = "no MP4 muxer: " + AvError(rc), false;
  const AVCodec* encoder = PickEncoder();
  if (!encoder) return error = "no video encoder", false;
  impl->codec.reset(F().avcodec_alloc_context3(encoder));
  impl->stream = F().avformat_new_stream(impl->out, nullptr);
  impl->packet.reset(F().av_packet_alloc());
  impl->picture.reset(F().av_frame_alloc());
  if (!impl->codec || !impl->stream || !impl->packet || !impl->picture) return error = "out of memory", false;
  AVCodecContext& c = *impl->codec;
  c.width = width;
  c.height = height;
  // One tick is one picture, so a picture's number serves as its timestamp: number 45 at 30 fps is
  // shown at 1.5 s.
  c.time_base = {1, fps};
  c.framerate = {fps, 1};
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.gop_size = fps * 2;
  c.max_b_frames = 0;
  if (encoder->id == AV_CODEC_ID_H264) {
    // The results are not checked: an option the chosen encoder does not have is passed over.
    F().av_opt_set(c.priv_data, "preset", "veryfast", 0);
    F().av_opt_set(c.priv_data, "crf", "23", 0);
  } else {
    c.flags |= AV_CODEC_FLAG_QSCALE;
    c.global_quality = FF_QP2LAMBDA * 3;
  }
  // MP4 keeps the codec's setup data in the file's header, not in the packets. The flag has to be
  // set before avcodec_open2 to count.
  if (impl->out->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = F().avcodec_open2(&c, encoder, nullptr)) < 0 ||
      (rc = F().avcodec_parameters_from_context(impl->stream->codecpar, &c)) < 0)
    return error = std::string("cannot open the ") + encoder->name + " encoder: " + AvError(rc), false;
  // Only a proposal: avformat_write_header may choose another time base, which is why Drain
  // rescales.
  impl->stream->time_base = c.time_base;
  if ((rc = F().avio_open(&impl->out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
    return error = "cannot write " + path + ": " + AvError(rc), false;
  AVDictionary* opts = nullptr;
  F().av_dict_set(&opts, "movflags", "+faststart", 0);  // the index first: a post can start playing at once
  rc = F().avformat_write_header(impl->out, &opts);
  F().av_dict_free(&opts);
  if (rc < 0) return error = "cannot start " + path + ": " + AvError(rc), false;
  impl->headerWritten = true;
  impl->picture->format = AV_PIX_FMT_YUV420P;
  impl->picture->width = width;
  impl->picture->height = height;
  if (F().av_frame_get_buffer(impl->picture.get(), 0) < 0) return error = "out of memory", false;
  impl->scaler.reset(F().sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                    nullptr, nullptr, nullptr));
  if (!impl->scaler) return error = "no picture converter", false;
  impl->width = width;
  impl->height = height;
  codec_ = encoder->id == AV_CODEC_ID_H264 ? "h264" : "mpeg4";
  frames_ = 0;
  // Handed over last, so an Open that fails on the way leaves the writer's own members as they
  // were.
  impl_ = std::move(impl);
  return true;
}

bool VideoWriter::Write(const std::uint8_t* rgba, int width, int height, std::string& error) {
  if (!impl_) return error = "the video is not open", false;
  // Compared after the same rounding as in Open, so a caller with an odd size can go on passing
  // it.
  if ((width & ~1) != impl_->width || (height & ~1) != impl_->height || !rgba)
    return error = "a picture of another size than the video's", false;
  // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one in
  // that case, so that picture is not overwritten.
  if (F().av_frame_make_writable(impl_->picture.get()) < 0) return error = "out of memory", false;
  const std::uint8_t* rows[1] = {rgba};
  // Uses the width as given: a row 1921 wide takes 7684 bytes though 1920 pixels are converted,
  // and the rounded width would slant the picture.
  const int stride[1] = {width * 4};
  F().sws_scale(impl_->scaler.get(), rows, stride, 0, impl_->height, impl_->picture->data, impl_->picture->linesize);
  impl_->picture->pts = frames_++;
  int rc = F().avcodec_send_frame(impl_->codec.get(), impl_->picture.get());
  if (rc >= 0) rc = impl_->Drain();
  if (rc < 0) return error = "cannot encode a picture: " + AvError(rc), false;
  return true;
}

bool VideoWriter::Close(std::string& error) {
  if (!impl_) return error = "the video is not open", false;
  // A null frame tells the encoder that no more pictures come, so Drain receives everything it
  // still holds.
  int rc = F().avcodec_send_frame(impl_->codec.get(), nullptr);
  if (rc >= 0) rc = impl_->Drain();
  if (rc >= 0) rc = F().av_write_trailer(impl_->out);
  // Released on failure as well, which closes the file; another Close or Write then reports that
  // the video is not open.
  impl_.reset();
  if (rc < 0) return error = "cannot end the video: " + AvError(rc), false;
  return true;
}

}  // namespace video
