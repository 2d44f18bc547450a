// FFmpeg's libraries, opened when the first video opens rather than at the program's start:
// a run that plays no video maps none of them (nor the hundred libraries they bring along).
// The player and the video writer call FFmpeg only through this table.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace video::detail {

#define VIDEO_FFMPEG_FUNCTIONS(X)                                                                                   \
  X(av_channel_layout_copy) X(av_channel_layout_default) X(av_channel_layout_uninit) X(av_dict_free) X(av_dict_set) \
  X(av_dict_set_int) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_get_pix_fmt_name)                   \
  X(av_log_set_level) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_read_frame) X(av_seek_frame)    \
  X(av_strdup) X(av_strerror) X(avcodec_alloc_context3) X(avcodec_find_decoder) X(avcodec_flush_buffers)           \
  X(avcodec_free_context) X(avcodec_get_name) X(avcodec_open2) X(avcodec_parameters_to_context)                    \
  X(avcodec_receive_frame) X(avcodec_send_packet) X(av_find_input_format) X(avformat_alloc_context)                \
  X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input) X(swr_alloc_set_opts2)               \
  X(swr_convert) X(swr_free) X(swr_get_out_samples) X(swr_init) X(sws_freeContext) X(sws_getCachedContext)         \
  X(sws_scale)                                                                                                     \
  /* the replay video writer's encoding side */                                                                   \
  X(avcodec_find_encoder_by_name) X(avcodec_find_encoder) X(avio_closep) X(avformat_free_context)                  \
  X(avcodec_receive_packet) X(av_packet_rescale_ts) X(av_interleaved_write_frame) X(avformat_alloc_output_context2)\
  X(avformat_new_stream) X(av_opt_set) X(avcodec_parameters_from_context) X(avio_open) X(avformat_write_header)    \
  X(av_frame_get_buffer) X(sws_getContext) X(av_frame_make_writable) X(avcodec_send_frame) X(av_write_trailer)

struct FfmpegLibrary {
#define VIDEO_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  VIDEO_FFMPEG_FUNCTIONS(VIDEO_FFMPEG_POINTER)
#undef VIDEO_FFMPEG_POINTER
};

// The table, loaded on the first call (once, from any thread); null when a library or one of
// its functions is missing, with the reason in `error` when given.
const FfmpegLibrary* LoadFfmpeg(std::string* error = nullptr);
// The loaded table; only after a LoadFfmpeg that succeeded.
const FfmpegLibrary& Ffmpeg();
// Whether a video has opened the libraries in this process (for tests and start-up figures).
bool FfmpegLoaded();

}  // namespace video::detail
