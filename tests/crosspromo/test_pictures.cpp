// The pictures of creatives: decoded off the frame thread once per file, scaled to the box
// their view draws them in, kept while the file is unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/TolvarAdsBanner.h"
#include "render/ImageScale.h"

namespace {

using namespace crosspromo_test;
using TolvarInteractive::TolvarAds::CreativePictures;
using TolvarInteractive::TolvarAds::TolvarAdsBanner;
namespace fs = std::filesystem;

TEST(PictureScale, FitsTheBoxAndTheLongSideBound) {
  struct Case {
    int w, h;
    render::PixelSize box;
    int expectW, expectH;
  } cases[] = {
      {4096, 4096, {256, 256}, 256, 256},      // an icon of any size is kept at its box
      {2048, 512, {256, 256}, 1024, 256},      // still covers the box both ways
      {100, 50, {256, 256}, 100, 50},          // never scaled up
      {8192, 2048, {1920, 1080}, 2048, 512},   // covering would be 4320 wide: the long-side bound holds
      {4096, 4096, {0, 0}, 2048, 2048},        // no box: only the bound
      {2048, 2048, {0, 0}, 2048, 2048},
  };
  for (const Case& c : cases) {
    const render::PixelSize got = render::FitToBox(c.w, c.h, c.box);
    EXPECT_EQ(got.width, c.expectW) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.expectH) << c.w << "x" << c.h;
  }
  render::Image red;
  red.width = 64;
  red.height = 32;
  for (int i = 0; i < 64 * 32; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
  const render::Image half = render::ScaleImage(red, {32, 16});
  ASSERT_EQ(half.rgba.size(), 32u * 16u * 4u);
  EXPECT_EQ(half.rgba[0], 255);
  EXPECT_EQ(half.rgba[1], 0);
  EXPECT_EQ(half.rgba[3], 255);
}

class PictureTest : public CrossPromoTest {};

// The worker is held: the show answers at once with an empty picture, which is the proof
// that the frame thread did not decode it; released, the picture arrives scaled, in the
// texture the view already holds. A second ask of the same file takes the same texture
// with no decode; a changed file is decoded again into a new texture.
TEST_F(PictureTest, DecodedOffTheFrameThreadOnceAndKeptWhileTheFileIsUnchanged) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  Catalogue({5}, {{5, AdTypes::ICON, "5/icon.png", "Five"}});
  Serve("5/icon.png", Png(4096, 1024));
  // Held before anything can be downloaded.
  ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
  ads->pictures().Hold(true);
  ads->Initialize();
  ASSERT_TRUE(PumpUntilRequests(2));
  Settle();
  ASSERT_TRUE(ads->isBannerAdReady);
  ads->ShowBannerAd();
  ASSERT_TRUE(ads->bannerIcon);
  EXPECT_EQ(ads->pictures().decodes(), 0u);
  EXPECT_EQ(ads->bannerIcon->width(), 1) << "still decoding: an empty picture";
  auto* banner = world->FindObjectOfType<TolvarAdsBanner>();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->Components.Icon->texture, ads->bannerIcon);

  ads->pictures().Hold(false);
  ads->pictures().WaitIdle();
  EXPECT_EQ(ads->pictures().decodes(), 1u);
  EXPECT_EQ(ads->bannerIcon->width(), 1024);
  EXPECT_EQ(ads->bannerIcon->height(), 256);
  EXPECT_EQ(banner->Components.Icon->texture, ads->bannerIcon);

  // The one project's icon again: the request found it fresh, the show takes it as it is.
  Settle();
  const render::TexturePtr first = ads->bannerIcon;
  ads->ShowBannerAd();
  EXPECT_EQ(ads->bannerIcon, first);
  Frame();
  EXPECT_EQ(ads->pictures().decodes(), 1u);

  Cache("5/icon.png", Png(8, 8, 90));
  const render::TexturePtr again = ads->pictures().Get(data.file("5/icon.png"), TolvarAds::kIconBox);
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  ads->pictures().WaitIdle();
  EXPECT_EQ(again->width(), 8);
  EXPECT_EQ(ads->pictures().decodes(), 2u);
  EXPECT_EQ(first->width(), 1024) << "a view still showing the old picture keeps it";
}

// A file that does not decode is logged once, from the frame thread, and is not asked
// again until it changes.
TEST_F(PictureTest, AFileThatDoesNotDecodeIsRememberedUntilItChanges) {
  testing_support::TempDir dir;
  CreativePictures pictures;
  const std::string path = dir.Write("bad.png", "\x89PNG\r\n\x1a\nnot really");
  ASSERT_TRUE(pictures.Get(path, TolvarAds::kIconBox));  // not known yet: decoding
  pictures.WaitIdle();
  EXPECT_TRUE(Logged("Brisko: Picture " + path));
  EXPECT_FALSE(pictures.Get(path, TolvarAds::kIconBox));
  EXPECT_EQ(pictures.decodes(), 1u);
  EXPECT_FALSE(pictures.Get(dir.file("missing.png"), TolvarAds::kIconBox));
  dir.Write("bad.png", Png(4, 4));
  // A rewrite in the same instant as the first write would look unchanged by its time;
  // the size differs here, as it does for any real replacement.
  render::TexturePtr good = pictures.Get(path, TolvarAds::kIconBox);
  ASSERT_TRUE(good);
  pictures.WaitIdle();
  EXPECT_EQ(good->width(), 4);
  EXPECT_EQ(pictures.decodes(), 2u);
}

}  // namespace
