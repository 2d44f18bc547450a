// Picture decoding (untrusted bytes), PNG encoding and textures by resource path.
#include <gtest/gtest.h>

#include <random>

#include "engine/Log.h"
#include "engine/WorldFixture.h"
#include "render/ImageCodec.h"
#include "render/Textures.h"

// A JPEG writer for the tests only (static, so it clashes with no other copy).
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose every pixel differs, with partial transparency.
render::Image Pattern(int w, int h) {
  render::Image img;
  img.width = w;
  img.height = h;
  // Pixels lie row by row, four bytes each, with no gap between rows. The casts to size_t come
  // before the multiplications, so the products are not computed in int.
  img.rgba.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // The channels wrap at 256, but 7 and 13 are odd, so red alone tells columns apart and green
      // alone tells rows apart for up to 256 on a side. Pixel (36, 20) gets 252, 4, 48 and 199.
      // Alpha stays within 56 to 255.
      p[0] = std::uint8_t(x * 7);
      p[1] = std::uint8_t(y * 13);
      p[2] = std::uint8_t(x ^ y);
      p[3] = std::uint8_t(255 - (x + y) % 200);
    }
  return img;
}

Bytes Jpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, int channels = 3) {
  std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * size_t(channels));
  for (size_t i = 0; i < rgb.size(); i += size_t(channels)) {
    rgb[i] = r;
    if (channels == 3) rgb[i + 1] = g, rgb[i + 2] = b;
  }
  Bytes out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<Bytes*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, w, h, channels, rgb.data(), 95);
  return out;
}

// Overwrites four bytes in place, highest byte first, as PNG stores its integers: 5000 becomes 00
// 00 13 88. The vector must already reach to at + 4.
void PutBE32(Bytes& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}

// Each test gets its own fixture object, so log capture starts before the test body and stops
// after it, even when an ASSERT leaves the body early.
class ImageCodec : public ::testing::Test {
 protected:
  ImageCodec() { engine::Log::StartCapture(); }
  ~ImageCodec() override { engine::Log::StopCapture(); }
};

TEST_F(ImageCodec, PngRoundTripKeepsEveryPixel) {
  render::Image img = Pattern(37, 21);  // odd sizes: rows are not padded
  Bytes png = render::EncodePng(img);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(render::SniffImageFormat(png), render::ImageFormat::Png);
  auto back = render::DecodeImage(png, "pattern");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 21);
  EXPECT_EQ(back->rgba, img.rgba);
}

TEST_F(ImageCodec, JpegDecodesToItsSizeAndColour) {
  Bytes jpg = Jpeg(40, 24, 200, 40, 90);
  EXPECT_EQ(render::SniffImageFormat(jpg), render::ImageFormat::Jpeg);
  auto img = render::DecodeImage(jpg, "flat");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 40);
  EXPECT_EQ(img->height, 24);
  const std::uint8_t* p = &img->rgba[(10 * 40 + 20) * 4];
  EXPECT_NEAR(p[0], 200, 6);
  EXPECT_NEAR(p[1], 40, 6);
  EXPECT_NEAR(p[2], 90, 6);
  EXPECT_EQ(p[3], 255);
  // A grey-scale file comes out as grey RGBA.
  auto grey = render::DecodeImage(Jpeg(9, 7, 120, 0, 0, 1), "grey");
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->width, 9);
  const std::uint8_t* q = &grey->rgba[(3 * 9 + 4) * 4];
  EXPECT_NEAR(q[0], 120, 4);
  EXPECT_EQ(q[0], q[1]);
  EXPECT_EQ(q[1], q[2]);
  EXPECT_EQ(q[3], 255);
}

TEST_F(ImageCodec, BadBytesAreRejectedWithAWarning) {
  Bytes png = render::EncodePng(Pattern(16, 16));
  Bytes jpg = Jpeg(16, 16, 1, 2, 3);
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  Bytes noise(4096);
  for (auto& b : noise) b = std::uint8_t(rng());

  // The signature and header chunk take 33 bytes, so the cut falls inside the next chunk's own
  // length and type fields.
  Bytes truncatedPng(png.begin(), png.begin() + 40);
  Bytes corruptPng = png;
  // Signature, header and the closing 12-byte chunk stay intact; XOR with a non-zero value changes
  // every byte between them.
  for (size_t i = 40; i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0x5A;
  Bytes truncatedJpg(jpg.begin(), jpg.begin() + jpg.size() / 3);
  Bytes headerOnlyJpg(jpg.begin(), jpg.begin() + 4);
  Bytes noiseAfterPngSignature(png.begin(), png.begin() + 8);
  noiseAfterPngSignature.insert(noiseAfterPngSignature.end(), noise.begin(), noise.end());
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  // The chunk after the header claims half a gigabyte: the decoder behind would read on for
  // ever (found by the fuzzer), so the check before it refuses the file.
  Bytes hugeChunkPng = png;
  // Signature (8), then the header chunk's length, type and checksum (12) and its data (13):
  // offset 33 is where the next chunk's big-endian length begins.
  const size_t afterHeader = 8 + 12 + 13;
  hugeChunkPng[afterHeader] = 0x20;
  hugeChunkPng[afterHeader + 1] = 0x00;
  // The end chunk has no data, so it is exactly 12 bytes long.
  Bytes noEndPng(png.begin(), png.end() - 12);

  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"noise", noise},
      {"gif", gif},
      {"truncated png", truncatedPng},
      {"corrupt png", corruptPng},
      {"png signature then noise", noiseAfterPngSignature},
      {"png chunk longer than the file", hugeChunkPng},
      {"png without its end chunk", noEndPng},
      {"truncated jpeg", truncatedJpg},
      {"jpeg header only", headerOnlyJpg},
  };
  for (const auto& [name, bytes] : cases) {
    // Cleared for each case, so that a message from an earlier one cannot satisfy the check below.
    engine::Log::ClearCaptured();
    EXPECT_FALSE(render::DecodeImage(bytes, name)) << name;
    EXPECT_FALSE(engine::Log::Captured().empty()) << name;
  }
}

// Given the box a picture is to be scaled into, a JPEG is decoded at a power-of-two fraction
// of its size that still covers the scaled size; without one, at its own size.
TEST_F(ImageCodec, AJpegForABoxIsDecodedNoLargerThanItNeeds) {
  const Bytes jpg = Jpeg(640, 320, 30, 160, 220);
  struct Case {
    render::PixelSize box;
    int width, height;
  } cases[] = {{{0, 0}, 640, 320}, {{80, 80}, 160, 80}, {{100, 100}, 320, 160}, {{1920, 1080}, 640, 320}};
  for (const Case& c : cases) {
    std::string why;
    auto img = render::DecodeImage(std::span(jpg.data(), jpg.size()), "for a box", &why, c.box);
    ASSERT_TRUE(img) << why;
    EXPECT_EQ(img->width, c.width) << c.box.width;
    EXPECT_EQ(img->height, c.height) << c.box.width;
    const render::PixelSize fit = render::FitToBox(640, 320, c.box);
    EXPECT_GE(img->width, fit.width);
    EXPECT_GE(img->height, fit.height);
    EXPECT_NEAR(img->rgba[(size_t(img->height / 2) * size_t(img->width) + 5) * 4 + 1], 160, 8);
  }
}

// A file is read by the reader of the format its signature names, and by no other: a JPEG
// start with a picture of another format behind it (here an SVG, which SDL_image's general
// entry decoded, and whose reader leaked on damaged text) is refused.
TEST_F(ImageCodec, OnlyTheReaderOfItsSignatureReadsAFile) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='red'/></svg>";
  // A frame header of 257 x 257 with no zero byte before the text.
  std::string bytes = "\xFF\xD8\xFF\xC0\x01\x01\x08\x01\x01\x01\x01" + svg;
  EXPECT_EQ(render::SniffImageFormat(Bytes(bytes.begin(), bytes.end())), render::ImageFormat::Jpeg);
  EXPECT_FALSE(render::DecodeImage(bytes, "svg behind a jpeg start"));
  std::string damaged = "\xFF\xD8\xFF\xC0\x01\x01\x08\x01\x01\x01\x01<svg \xA1\x42\x44\x01";
  damaged += std::string(160, '\xDE');
  EXPECT_FALSE(render::DecodeImage(damaged, "damaged svg behind a jpeg start"));
}

TEST_F(ImageCodec, AbsurdSizesAreRefusedBeforeDecoding) {
  // The header claims the size; nothing behind it would fill such a picture.
  Bytes png = render::EncodePng(Pattern(4, 4));
  // One side too long, one just past the limit, a large area, a zero side, and a pair whose byte
  // count, 2^31 x 2^31 x 4 = 2^64, would wrap to 0 in 64 bits.
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
      {100000, 10}, {10, render::kMaxImageSide + 1}, {5000, 5000}, {0, 10}, {0x80000000u, 0x80000000u}};
  for (auto [w, h] : sizes) {
    Bytes b = png;
    // Width sits at offset 16, after the signature and the chunk's length and type; height follows
    // at 20.
    PutBE32(b, 16, w);
    PutBE32(b, 20, h);
    engine::Log::ClearCaptured();
    EXPECT_FALSE(render::DecodeImage(b, "big")) << w << "x" << h;
  }
  // The loop clears the log each time, so this message belongs to the last pair. It also shows
  // that sides above the int range are not printed as negative.
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Picture big is too large: 2147483648x2147483648"));

  Bytes jpg = Jpeg(8, 8, 0, 0, 0);
  // Find the frame header and claim 60000 x 60000.
  for (size_t i = 2; i + 9 < jpg.size(); ++i)
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
      // After the two marker bytes come a two-byte length and one precision byte, then height and
      // width, high byte first. 0xEA60 is 60000.
      jpg[i + 5] = jpg[i + 7] = 0xEA;
      jpg[i + 6] = jpg[i + 8] = 0x60;
      break;
    }
  EXPECT_FALSE(render::DecodeImage(jpg, "big jpeg"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Picture big jpeg is too large: 60000x60000"));
}

TEST_F(ImageCodec, SavedPngLoadsBackAndFlipRowsMirrorsVertically) {
  testing_support::TempDir dir;
  render::Image img = Pattern(5, 4);
  ASSERT_TRUE(render::SavePng(img, dir.file("shot.png")));
  auto loaded = render::LoadImageFile(dir.file("shot.png"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->rgba, img.rgba);

  render::Image flipped = img;
  render::FlipRows(flipped);
  // A row is 5 pixels x 4 bytes = 20 bytes. Row 0 of the flipped copy must equal bytes 60 to 79 of
  // the original.
  for (int y = 0; y < 4; ++y)
    EXPECT_TRUE(std::equal(flipped.rgba.begin() + y * 20, flipped.rgba.begin() + y * 20 + 20,
                           img.rgba.begin() + (3 - y) * 20));

  EXPECT_FALSE(render::SavePng(render::Image{}, dir.file("empty.png")));
  EXPECT_FALSE(render::SavePng(img, dir.file("shot.png/inside.png")));  // a file in the way
  EXPECT_FALSE(render::LoadImageFile(dir.file("missing.png")));
}

class TextureResources : public testing_support::WorldTest {};

TEST_F(TextureResources, LoadsOnceByPathAndRemembersMisses) {
  // This file exists but holds no picture, which must be reported differently from a missing one.
  assets.Write("Resources/Pics/Broken.png", "not a picture");
  ASSERT_TRUE(render::SavePng(Pattern(8, 6), assets.file("Resources/Pics/Crate.png")));

  render::TexturePtr t = render::LoadTexture("Pics/Crate");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->height(), 6);
  EXPECT_EQ(t->name(), "Pics/Crate");
  // The same pointer comes back, not a second texture with equal contents.
  EXPECT_EQ(render::LoadTexture("Pics/Crate"), t);

  EXPECT_FALSE(render::LoadTexture("Pics/Missing"));
  EXPECT_FALSE(render::LoadTexture("Pics/Missing"));
  // Two failed requests leave one message, since the first miss is remembered.
  EXPECT_EQ(engine::Log::Count("Picture resource 'Pics/Missing' not found"), 1);
  EXPECT_FALSE(render::LoadTexture("Pics/Broken"));
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Picture resource 'Pics/Broken' cannot be decoded"));
}

}  // namespace
