// Encodes 16-bit samples as Ogg Vorbis in memory (libvorbisenc), to make test and seed files.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Header and body go out in the order in which they stand in an Ogg file. The page only points
// into libogg's own buffers, so it must be copied before the next call on the stream.
inline void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Interleaved samples as an Ogg Vorbis file; empty when the encoder refuses the format.
inline std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality = 0.2f) {
  std::string out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three Vorbis headers must come first and in this order. The flush below ends their last
  // page, so that audio starts on a page of its own.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) AppendPage(out, page);

  const size_t frames = samples.size() / static_cast<size_t>(channels);
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    // For 2500 frames n runs 1024, 1024, 452 and then 0. The zero tells the encoder that the input
    // has ended, which makes it release its last blocks and mark the end of the stream.
    const size_t n = std::min<size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Once the end was announced no more input comes, so leftovers are flushed and the loop ends
    // here even if no page carried the end mark.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&os, &page)) AppendPage(out, page);
      ended = true;
    }
  }
  // The block and the dsp state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// A sine tone of `seconds` at `hertz`, interleaved over `channels`.
inline std::vector<int16_t> Tone(double seconds, int channels, int rate, double hertz = 440.0) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < s.size(); ++i) {
    // The integer division turns a sample index into a frame index: with two channels, samples 6
    // and 7 both belong to frame 3 and get the same value.
    const double t = static_cast<double>(i / static_cast<size_t>(channels)) / rate;
    s[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * hertz * t));
  }
  return s;
}

}  // namespace testing_support
