// The video writer a replay renders through: the pictures given end up in a playable MP4 of
// the size and count given, H.264 where the encoder is installed, else MPEG-4 Part 2.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <vector>

#include "engine/WorldFixture.h"
#include "video/VideoWriter.h"

namespace {

TEST(ReplayVideo, PicturesBecomeAnMp4OfTheirSizeAndCount) {
  testing_support::TempDir dir;
  const std::string path = dir.file("replay.mp4");
  constexpr int kWidth = 320, kHeight = 180, kFrames = 45;
  video::VideoWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path, kWidth, kHeight, 30, error)) << error;
  std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
  for (int f = 0; f < kFrames; ++f) {
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const int x = i % kWidth;
      rgba[i * 4 + 0] = static_cast<std::uint8_t>(x + f * 5);
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(f * 4);
      rgba[i * 4 + 2] = 90;
      rgba[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(writer.Write(rgba.data(), kWidth, kHeight, error)) << error;
  }
  // A picture of another size is refused, and the file stays good.
  EXPECT_FALSE(writer.Write(rgba.data(), kWidth / 2, kHeight, error));
  ASSERT_TRUE(writer.Close(error)) << error;

  const bool h264 = avcodec_find_encoder_by_name("libx264") || avcodec_find_encoder_by_name("libopenh264");
  EXPECT_EQ(writer.codecName(), h264 ? "h264" : "mpeg4");
  AVFormatContext* in = nullptr;
  ASSERT_EQ(avformat_open_input(&in, path.c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(in, nullptr), 0);
  ASSERT_EQ(in->nb_streams, 1u);
  const AVCodecParameters* par = in->streams[0]->codecpar;
  EXPECT_EQ(par->codec_id, h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
  EXPECT_EQ(par->width, kWidth);
  EXPECT_EQ(par->height, kHeight);
  int packets = 0;
  AVPacket* pkt = av_packet_alloc();
  while (av_read_frame(in, pkt) >= 0) {
    ++packets;
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  avformat_close_input(&in);
  EXPECT_EQ(packets, kFrames);
}

TEST(ReplayVideo, AFileThatCannotBeWrittenIsRefusedWithAReason) {
  video::VideoWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Open("/nonexistent-folder/replay.mp4", 320, 180, 30, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(writer.Write(nullptr, 320, 180, error));
}

}  // namespace
