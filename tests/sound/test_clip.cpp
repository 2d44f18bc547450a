/*
 * Checks how audio clips are loaded, converted, cached and stored as field values. The tests load
 * by a resource path without extension, either sounds that come with the program or files first
 * written into the fixture's temporary asset folder. Failures are judged by the returned null and
 * by the captured log, so the number of messages matters as well as their text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SoundFixture.h"
#include "engine/Fields.h"
#include "sound/AudioClip.h"

using namespace std::string_literals;

using namespace sound;
using testing_support::SoundTest;

namespace {

// A minimal RIFF/WAVE file: `frames` frames of 8-bit unsigned mono at `rate`.
std::string Wav8(int frames, int rate) {
  // Shifting byte by byte writes the low byte first, as RIFF requires, whatever the host's byte
  // order.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data;
  for (int i = 0; i < frames; ++i) data.push_back(static_cast<char>(i % 2 ? 0xc0 : 0x40));
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
  // data chunk's header make 36, plus the samples. A frame is one byte here, so the byte rate
  // equals the sample rate.
  return "RIFF" + u32(36 + data.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate) +
         u16(1) + u16(8) + "data" + u32(data.size()) + data;
}

class ClipTest : public SoundTest {};

}  // namespace

TEST_F(ClipTest, GeneratedSoundsLoadWithTheirFormatAndLength) {
  struct Case {
    const char* path;
    int channels;
    float minLength, maxLength;
  };
  const Case cases[] = {
      {"Sounds/MenuMusic", 2, 16.0f, 16.0f},  // eight bars at 120 beats a minute
      {"Sounds/GameplayMusic", 2, 13.71f, 13.72f},
      {"Sounds/Splash", 2, 1.0f, 4.0f},
      {"Sounds/LevelComplete", 2, 1.0f, 4.0f},
      {"Sounds/LevelFailed", 2, 1.0f, 4.0f},
      {"Sounds/ButtonPress", 1, 0.02f, 0.3f},
      {"Sounds/CountDown", 1, 0.05f, 0.5f},
      {"Sounds/Purchase", 1, 0.1f, 1.5f},
      {"Sounds/Jump", 1, 0.1f, 1.0f},
      {"Sounds/Landing", 1, 0.1f, 1.0f},
      {"Sounds/TrampolineJump", 1, 0.1f, 1.5f},
      {"Sounds/Fail", 1, 0.2f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    AudioClipPtr clip = AudioClip::Load(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path(), c.path);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GE(clip->length(), c.minLength);
    EXPECT_LE(clip->length(), c.maxLength);
    int peak = 0;
    // Taken as an int, -32768 has a positive counterpart; it counts as 32768 and fails the
    // clipping check below.
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 10000) << "the sound is (nearly) silent";
    EXPECT_LT(peak, 32767) << "the sound clips";
  }
  EXPECT_EQ(AudioClip::Load("Sounds/Jump")->name(), "Jump");
}

TEST_F(ClipTest, LoadsAreCachedPerPath) {
  AudioClipPtr a = AudioClip::Load("Sounds/Jump");
  EXPECT_EQ(AudioClip::Load("Sounds/Jump"), a);
  AudioClip::ClearCache();
  EXPECT_NE(AudioClip::Load("Sounds/Jump"), a);
}

TEST_F(ClipTest, MissingClipIsNothingAndReportedOnce) {
  EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
  // The message is counted over both loads, so the second failure has to stay quiet.
  EXPECT_EQ(engine::Log::Count("Audio clip 'Sounds/Nope' was not found"), 1);
}

TEST_F(ClipTest, OtherWavFormatsAreConvertedTo16Bit) {
  WriteResource("Sounds/Beep8.wav", Wav8(2205, 22050));
  AudioClipPtr clip = AudioClip::Load("Sounds/Beep8");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->frames(), 2205);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  // 0x40 and 0xc0 around the unsigned midpoint 0x80: a quarter of full scale either way.
  EXPECT_NEAR(clip->samples()[0], -16384, 300);
  // (0xc0 - 0x80) * 256 = 16384; the tolerance of 300 leaves room for a slightly different scale.
  EXPECT_NEAR(clip->samples()[1], 16384, 300);
}

TEST_F(ClipTest, DamagedFilesAreNothingWithAnError) {
  // The first content needs the s literal: it holds zero bytes, at which a plain C string would
  // end.
  const struct {
    const char* file;
    std::string content;
  } cases[] = {
      {"Sounds/Bad.wav", "RIFF\x10\0\0\0WAVEjunk and more junk"s},
      {"Sounds/Bad2.ogg", "OggS but nothing like a Vorbis stream follows"},
      {"Sounds/Bad3.wav", "plain text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteResource(c.file, c.content);
    std::string path = c.file;
    path = path.substr(0, path.find_last_of('.'));
    // Cleared for each file, so that exactly one message can be demanded per case.
    engine::Log::ClearCaptured();
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Error);
    EXPECT_NE(engine::Log::Captured()[0].text.find("couldn't be decoded"), std::string::npos);
  }
}

TEST_F(ClipTest, FieldReadsAndWritesTheResourcePath) {
  using IO = engine::FieldIO<AudioClipPtr>;
  engine::ReadContext ctx;
  engine::WriteContext wctx;
  AudioClipPtr v;
  EXPECT_TRUE(IO::Read("Sounds/Jump", v, ctx));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->name(), "Jump");
  EXPECT_EQ(IO::Write(v, wctx), "Sounds/Jump");

  // Errors leave the field as it was.
  EXPECT_FALSE(IO::Read(3, v, ctx));
  EXPECT_FALSE(IO::Read("Sounds/Nope", v, ctx));
  EXPECT_EQ(v->name(), "Jump");
  // One error for the wrong type and one for the missing clip; the successful read above added
  // none.
  EXPECT_EQ(ctx.errors.size(), 2u);

  // Null is a valid value that empties the field, unlike the two failures above.
  EXPECT_TRUE(IO::Read(nullptr, v, ctx));
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(IO::Write(v, wctx), nullptr);
  // A clip made in code has no path to write.
  EXPECT_EQ(IO::Write(AudioClip::FromSamples("x", {0, 0}, 1, 1000), wctx), nullptr);
}
