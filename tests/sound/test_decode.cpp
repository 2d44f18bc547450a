// Decoding of WAV and Ogg Vorbis files at their limits: empty, too large, damaged, lying.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstdint>
#include <string>

#include "OggWriter.h"
#include "SoundFixture.h"
#include "sound/AudioClip.h"

using namespace sound;
using testing_support::EncodeOgg;
using testing_support::SoundTest;
using testing_support::Tone;

namespace {

std::string U32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint32_t v) { return {char(v), char(v >> 8)}; }

// A PCM WAV of `frames` frames; `claimed` overrides the data chunk's size field.
std::string Wav(int channels, uint32_t rate, int bits, size_t frames, int64_t claimed = -1) {
  const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
  std::string data(frames * block, '\x20');
  const uint32_t size = claimed >= 0 ? static_cast<uint32_t>(claimed) : static_cast<uint32_t>(data.size());
  return "RIFF" + U32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + U32(16) + U16(1) +
         U16(static_cast<uint32_t>(channels)) + U32(rate) + U32(rate * block) + U16(block) +
         U16(static_cast<uint32_t>(bits)) + "data" + U32(size) + data;
}

std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// 200 bytes found by fuzzing with an encoded file as the seed: the second page claims far
// more bytes than follow and the setup header stops inside its first codebook. It crashed
// a decoder that trusted it.
const std::string kHostileOgg = FromHex(
      "4f67675300020000000000000000010000000000000021370aab011e01766f72626973000000000244ac000000000000"
      "00fa000000000000b8014f67675300000000000000000000010000000100000076260c971044ffffffffffffffffffff"
      "ffffffffc103766f7262697333000000586970682e4f7267206c6962566f726269732049203230323030373034202852"
      "65647563696e6720456e7669726f6e6d656e7429000000000105766f7262697321424356010000010018635429469952"
      "d24a891973943146");

// Recomputes the checksum of the Ogg page starting at `at`, after an edit.
void FixPageChecksum(std::string& file, size_t at) {
  auto* p = reinterpret_cast<unsigned char*>(file.data() + at);
  const long headerLen = 27 + p[26];
  long bodyLen = 0;
  for (int i = 0; i < p[26]; ++i) bodyLen += p[27 + i];
  ogg_page page{p, headerLen, p + headerLen, bodyLen};
  ogg_page_checksum_set(&page);
}

// The same stream under another serial number, so that copies can be chained one after another.
std::string WithSerial(std::string file, uint32_t serial) {
  for (size_t at = 0; at + 27 <= file.size();) {
    file.replace(at + 14, 4, U32(serial));
    FixPageChecksum(file, at);
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    size_t len = 27 + p[26];
    for (int i = 0; i < p[26]; ++i) len += p[27 + i];
    at += len;
  }
  return file;
}

// `links` copies of `ogg` played one after another.
std::string Chain(const std::string& ogg, int links) {
  std::string out;
  for (int i = 0; i < links; ++i) out += WithSerial(ogg, 100 + static_cast<uint32_t>(i));
  return out;
}

class DecodeTest : public SoundTest {
 protected:
  // Loads `content` as a resource and returns the clip; the decode error, if any, in `why`.
  AudioClipPtr Load(const std::string& file, const std::string& content, std::string* why = nullptr) {
    WriteResource(file, content);
    engine::Log::ClearCaptured();
    AudioClipPtr clip = AudioClip::Load(file.substr(0, file.find_last_of('.')));
    if (why) {
      why->clear();
      for (const auto& l : engine::Log::Captured())
        if (l.level == engine::LogLevel::Error) *why += l.text;
    }
    return clip;
  }
};

}  // namespace

TEST_F(DecodeTest, OggVorbisDecodesWithItsFormatAndExactLength) {
  const struct {
    int channels, rate;
    double seconds;
  } cases[] = {{1, 22050, 0.5}, {2, 48000, 1.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
    const std::string ogg = EncodeOgg(Tone(c.seconds, c.channels, c.rate), c.channels, c.rate);
    ASSERT_FALSE(ogg.empty());
    std::string why;
    AudioClipPtr clip = Load("Sounds/Tone" + std::to_string(c.channels) + ".ogg", ogg, &why);
    ASSERT_NE(clip, nullptr) << why;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->frames(), static_cast<int64_t>(c.seconds * c.rate));
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak, 12000, 1500) << "the tone should come back at about its level";
  }
}

TEST_F(DecodeTest, RefusedFilesAreNothingWithAReason) {
  const std::string ogg = EncodeOgg(Tone(0.5, 1, 22050), 1, 22050);
  ASSERT_GT(ogg.size(), 200u);
  // The identification header follows the first page's 27 + 1 byte header and "\x01vorbis" + version.
  const size_t id = 28 + 7 + 4;
  ASSERT_EQ(ogg.substr(29, 6), "vorbis");

  std::string manyChannels = ogg;
  manyChannels[id] = char(6);
  FixPageChecksum(manyChannels, 0);
  std::string highRate = ogg;
  highRate.replace(id + 1, 4, U32(192000));
  FixPageChecksum(highRate, 0);
  // Ten seconds chained 61 times: the headers tell the whole length before anything is decoded.
  const std::string tenSeconds = EncodeOgg(Tone(10, 1, 8000), 1, 8000, 0.0f);
  ASSERT_FALSE(tenSeconds.empty());
  const std::string mixedRates = Chain(ogg, 1) + WithSerial(tenSeconds, 7);

  const struct {
    const char* file;
    std::string content;
    const char* reason;
  } cases[] = {
      {"Sounds/Empty.wav", Wav(1, 22050, 16, 0), "no samples"},
      {"Sounds/Three.wav", Wav(3, 22050, 16, 100), "3 channels"},
      {"Sounds/Fast.wav", Wav(1, 96000, 16, 100), "96000 Hz"},
      {"Sounds/Long.wav", Wav(1, 1000, 8, 601 * 1000), "600 s"},
      {"Sounds/Many.ogg", manyChannels, "6 channels"},
      {"Sounds/HighRate.ogg", highRate, "192000 Hz"},
      {"Sounds/Endless.ogg", Chain(tenSeconds, 61), "600 s"},
      {"Sounds/Mixed.ogg", mixedRates, "changes its channels or rate"},
      {"Sounds/Headers.ogg", ogg.substr(0, 100), "couldn't be decoded"},
      {"Sounds/Hostile.ogg", kHostileOgg, "couldn't be decoded"},
      {"Sounds/Garbage.ogg", "OggS" + std::string(3000, '\x5a'), "couldn't be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string why;
    AudioClipPtr clip = Load(c.file, c.content, &why);
    EXPECT_EQ(clip, nullptr);
    EXPECT_NE(why.find("couldn't be decoded"), std::string::npos) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST_F(DecodeTest, CutFilesKeepWhatIsWhole) {
  // Cut in the middle of the audio pages: the pages before the cut still play.
  const std::string ogg = EncodeOgg(Tone(20.0, 1, 22050), 1, 22050);
  std::string why;
  AudioClipPtr clip = Load("Sounds/Cut.ogg", ogg.substr(0, ogg.size() * 3 / 4), &why);
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_GT(clip->frames(), 5 * 22050);
  EXPECT_LT(clip->frames(), 20 * 22050);
  // A data chunk claiming more than the file holds: what is there plays, nothing past it.
  clip = Load("Sounds/Lying.wav", Wav(2, 48000, 16, 10, 0xFFFFFFF0u), &why);
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_EQ(clip->frames(), 10);
}

TEST_F(DecodeTest, ChainedOggStreamsPlayOneAfterAnother) {
  const std::string ogg = EncodeOgg(Tone(0.5, 2, 44100), 2, 44100);
  std::string why;
  AudioClipPtr clip = Load("Sounds/Chain.ogg", Chain(ogg, 3), &why);
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_EQ(clip->frames(), 3 * 22050);
}

TEST_F(DecodeTest, ClipAtTheLimitsIsKept) {
  // Exactly 600 s is allowed: 8-bit mono at 1 kHz keeps the file small.
  std::string why;
  AudioClipPtr clip = Load("Sounds/Limit.wav", Wav(1, 1000, 8, 600 * 1000), &why);
  ASSERT_NE(clip, nullptr) << why;
  EXPECT_EQ(clip->frames(), 600 * 1000);
  EXPECT_FLOAT_EQ(clip->length(), 600.0f);
}
