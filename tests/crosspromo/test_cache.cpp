// Requests, rotation, the shared file counters, the freshness rule and the cache's cleaning.
#include <gtest/gtest.h>

#include <filesystem>

#include "crosspromo/CreativeCache.h"
#include "engine/BackgroundWriter.h"
#include "crosspromo/CrossPromoFixture.h"

namespace {

using namespace crosspromo_test;
namespace fs = std::filesystem;

// The wall clock is set in seconds, so ages given in hours are multiplied by this: 167.9 hours
// becomes 604,440 seconds.
constexpr double kHour = 3600.0;

// Every creative of the catalogue already fresh in the cache, so requests complete at once.
class FreshCacheTest : public CrossPromoTest {
 protected:
  // Gives each id one icon and the asked number of still images. Every link is also written into
  // the cache, and this happens before Start, because start-up already requests the enabled kinds
  // and would otherwise download them.
  void StartWith(const std::vector<int>& ids, int stills = 1) {
    std::vector<Link> links;
    for (int id : ids) {
      const std::string dir = std::to_string(id);
      links.push_back({id, AdTypes::ICON, dir + "/icon.png"});
      Cache(dir + "/icon.png", Png());
      for (int s = 1; s <= stills; ++s) {
        links.push_back({id, AdTypes::INTERSTITIAL, dir + "/still" + std::to_string(s) + ".png"});
        Cache(dir + "/still" + std::to_string(s) + ".png", Png());
      }
    }
    Catalogue(ids, links);
    // A failed ASSERT in a helper ends only the helper, so the calling test would still run on to
    // its own checks.
    ASSERT_TRUE(Start());
  }
};

// With one project, position 0 is also the last position. Each request therefore passes the end of
// the list, shuffles with the next seed and lands on 0 again.
TEST_F(FreshCacheTest, OneProjectRotationReshufflesOnEveryLaterRequest) {
  StartWith({5});
  // Start-up requested each enabled kind once: the icon's position is 0.
  EXPECT_EQ(ads->currentIcon, 0);
  EXPECT_TRUE(ads->isIconAdReady);
  // Start-up has already used some seeds, so the test compares differences from this value and not
  // absolute numbers.
  const int seed = ads->seedValue;
  for (int i = 1; i <= 3; ++i) {
    ads->RequestIconAd();
    EXPECT_EQ(ads->currentIcon, 0);
    EXPECT_EQ(ads->seedValue, seed + i);
    EXPECT_TRUE(ads->isIconAdReady);
  }
  EXPECT_TRUE(Downloads().empty());
}

TEST_F(FreshCacheTest, ThreeProjectRotationReshufflesAfterItsLastPosition) {
  StartWith({5, 6, 7});
  ASSERT_EQ(ads->IconAds.size(), 3u);
  EXPECT_EQ(ads->currentIcon, 0);
  const int seed = ads->seedValue;
  // IconAds holds indices into the catalogue, not project ids. That is why the sorted result below
  // is 0, 1, 2 although the projects are 5, 6 and 7.
  std::vector<int32_t> seen{ads->IconAds[0]};
  ads->RequestIconAd();
  seen.push_back(ads->IconAds[static_cast<size_t>(ads->currentIcon)]);
  ads->RequestIconAd();
  seen.push_back(ads->IconAds[static_cast<size_t>(ads->currentIcon)]);
  EXPECT_EQ(ads->currentIcon, 2);
  // Positions 0, 1 and 2 all come from the same shuffle, so the seed must not have moved yet.
  EXPECT_EQ(ads->seedValue, seed);
  // The shuffle decides the order in which the projects come up. Sorting leaves only the rule
  // under test: each project is seen once per round.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));
  ads->RequestIconAd();  // the fourth: the next seed, position 0 again
  EXPECT_EQ(ads->currentIcon, 0);
  EXPECT_EQ(ads->seedValue, seed + 1);
}

TEST_F(FreshCacheTest, StillImagesRotateFromTheSecondAndInterstitialAndNativeShareTheCounter) {
  // The counter is a zero-based index that moves on before a still is taken, so the first request
  // uses index 1. With three stills, start-up takes it from 0 to 1 to 2, and the requests below
  // continue with 0, 1 and 2.
  StartWith({5}, 3);
  // Start-up made an interstitial request (still 2) and then a native one (still 3).
  AdData& ad = ads->adData[0];
  EXPECT_EQ(ad.interstitialFileCounter, 2);
  ads->RequestInterstitialAd();
  EXPECT_EQ(ad.interstitialFileCounter, 0);
  ads->RequestInterstitialAd();
  EXPECT_EQ(ad.interstitialFileCounter, 1);
  // The native request goes on from the 1 that the interstitial left, which shows that both kinds
  // advance the same counter.
  ads->RequestNativeAd();
  EXPECT_EQ(ad.interstitialFileCounter, 2);
  EXPECT_TRUE(ads->isNativeAdReady);
}

TEST_F(FreshCacheTest, NothingHappensForRewarded) {
  StartWith({5});
  const int seed = ads->seedValue;
  ads->DestroyAd(AdTypes::REWARDED);
  // Any reshuffle would have raised the seed, so an equal seed shows that the call rebuilt no
  // rotation.
  EXPECT_EQ(ads->seedValue, seed);
  EXPECT_TRUE(ads->isIconAdReady);
}

// 167.9 hours old is fresh; 168 hours is downloaded again.
TEST_F(CrossPromoTest, FilesAreFreshForLessThan168Hours) {
  // Start-up requests each enabled kind, so the other kinds have to be off before Start. Otherwise
  // their requests would mix with the icon's in the download list.
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  const std::string path = Cache("5/icon.png", Png());
  // Age counts from the file's own creation time, so the clock is set relative to that and not to
  // the moment the test runs.
  const double created = CreatedAt(path);
  Catalogue({5}, {{5, AdTypes::ICON, "5/icon.png"}});
  // The served picture has another size than the cached one, so the last check can tell a replaced
  // file from a kept one.
  Serve("5/icon.png", Png(16, 16));
  wall.Set(created + 167.9 * kHour);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(ads->isIconAdReady);
  EXPECT_TRUE(Downloads().empty());

  // The limit is exclusive: at exactly 168 hours, 604,800 seconds, the file is already stale.
  wall.Set(created + 168 * kHour);
  ads->RequestIconAd();
  // The request withdraws readiness at once. It comes back only when the new file has arrived.
  EXPECT_FALSE(ads->isIconAdReady);
  Settle();
  EXPECT_EQ(Downloads(), std::vector<std::string>{"5/icon.png"});
  EXPECT_TRUE(ads->isIconAdReady);
  EXPECT_EQ(engine::Files::ReadAll(path), Png(16, 16));
}

// The still image is fresh, the icon missing: ready one second of real time after the icon
// is written, not before.
TEST_F(CrossPromoTest, AMissingIconMakesTheInterstitialReadyASecondAfterItIsWritten) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableIconAd = vt.enableBannerAd = vt.enableNativeAd = false;
  Cache("5/still.png", Png());
  Catalogue({5}, {{5, AdTypes::ICON, "5/icon.png"}, {5, AdTypes::INTERSTITIAL, "5/still.png"}});
  Serve("5/icon.png", Png());
  ASSERT_TRUE(Start());
  EXPECT_FALSE(ads->isInterstitialAdReady);
  // Only the missing icon is counted as outstanding; the cached still image adds nothing.
  EXPECT_EQ(ads->interstitialFilesCounter, 1);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(data.file("5/icon.png")); }));
  // The second starts when the icon appears on disk. A run of 0.9 falls short of it, and the
  // further 0.2 makes 1.1 and passes it.
  RunFor(0.9);
  EXPECT_FALSE(ads->isInterstitialAdReady);
  RunFor(0.2);
  EXPECT_TRUE(ads->isInterstitialAdReady);
  EXPECT_EQ(ads->interstitialFilesCounter, 0);
  EXPECT_EQ(Downloads(), std::vector<std::string>{"5/icon.png"});
  EXPECT_TRUE(Logged("Brisko: Ads download Complete."));
}

// A truncated reply and a refused one leave no file, and the kind stays not ready.
TEST_F(CrossPromoTest, BrokenDownloadsLeaveNothingBehind) {
  auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
  vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  Catalogue({5, 6}, {{5, AdTypes::ICON, "5/icon.png"}, {6, AdTypes::ICON, "6/icon.png"}});
  server.ReplyTruncated("/tolvarads/ads/5/icon.png", Png(64, 64).substr(0, 40), 5000);
  server.ReplyTruncated("/tolvarads/ads/6/icon.png", Png(64, 64).substr(0, 40), 5000);
  ASSERT_TRUE(Start());
  Settle();
  // Start-up asked for the first project in the rotation only. This request moves on to the other
  // one, so each broken reply is met once and two downloads are expected.
  ads->RequestIconAd();
  Settle();
  EXPECT_EQ(Downloads().size(), 2u);
  EXPECT_FALSE(ads->isIconAdReady);
  EXPECT_TRUE(Logged("Brisko: Ads download Failed."));
  // A leftover temporary would count as content too. fs::is_empty throws for a missing folder, so
  // each project's folder must also have been made.
  for (const char* dir : {"5", "6"}) EXPECT_TRUE(fs::is_empty(data.file(dir))) << dir;
}

// The data folder a catalogue of projects 12 and 34 finds: stale project folders, kept
// ones, things that only look like project folders, and a link out of the folder.
class CleaningTest : public CrossPromoTest {
 protected:
  void SetUp() override {
    outside.Write("keep.txt", "outside");
    // 56, 7 and " 8 " read as project ids the catalogue lacks, so they are stale. "cache" and
    // "12abc" do not read as ids and must stay.
    for (const char* dir : {"12", "34", "56", "7", " 8 ", "cache", "12abc"}) data.Write(std::string(dir) + "/f.png", "x");
    data.Write("SavedGame.json", "{}");
    data.Write("90", "a file named like a project");
    fs::create_directory_symlink(outside.path(), data.file("78"));
    // This link sits inside a folder that will be removed. The removal has to delete the link
    // itself and not follow it, or keep.txt outside would go too.
    fs::create_directory_symlink(outside.path(), data.file("56/inner"));
    Catalogue({12, 34}, {});
  }
  // symlink_status looks at the link and not at its target, so a link counts as present for its
  // own sake.
  bool Present(const char* name) const { return fs::exists(fs::symlink_status(data.file(name))); }
  void ExpectCleaned() const {
    // 90 and 78 both read as unpromoted ids, yet they stay because one is a plain file and the
    // other a link, not real folders.
    for (const char* kept : {"12", "34", "cache", "12abc", "SavedGame.json", "90", "78"})
      EXPECT_TRUE(Present(kept)) << kept;
    for (const char* gone : {"56", "7", " 8 "}) EXPECT_FALSE(Present(gone)) << gone;
    EXPECT_TRUE(fs::exists(outside.file("keep.txt")));
  }

  testing_support::TempDir outside;
};

TEST_F(CleaningTest, TheFrameLeavesTheCleaningToTheWriterAndAFlushStillDoesIt) {
  engine::BackgroundWriter::Hold(true);  // the writer thread starts nothing
  ASSERT_TRUE(Start());
  Frames(5);
  for (const char* name : {"56/f.png", "56/inner", "7/f.png", " 8 /f.png"}) EXPECT_TRUE(Present(name)) << name;
  EXPECT_EQ(engine::BackgroundWriter::GetStats().removals, 0u);
  // The hold is still on, so it is the flush that gets the waiting removals done.
  engine::BackgroundWriter::Flush();
  ExpectCleaned();
  // The three are 56, 7 and " 8 ". The link inside 56 is not counted as a folder.
  EXPECT_EQ(engine::BackgroundWriter::GetStats().foldersRemoved, 3u);
}

TEST_F(CleaningTest, StaleFoldersAreGoneOnceTheWriterDrains) {
  ASSERT_TRUE(Start());
  world.reset();  // the game's end drains the writer
  ExpectCleaned();
  for (const std::string& w : Lines(engine::LogLevel::Warning)) EXPECT_EQ(w.find("could not be removed"), std::string::npos) << w;
}

TEST(CreativeCache, ProjectFolderNames) {
  using TolvarInteractive::TolvarAds::ProjectFolderId;
  // The whole name has to read as one 32-bit number. Surrounding white space, a single sign and
  // leading zeros are accepted. An empty optional means the name is no project's: 2147483648 is
  // one past the largest value, while -2147483648 just fits.
  struct Case {
    const char* name;
    std::optional<int32_t> id;
  } cases[] = {{"12", 12},  {" 7\t", 7},         {"+34", 34},         {"-5", -5},       {"007", 7},
               {"", {}},    {"12a", {}},         {"1 2", {}},         {"++1", {}},      {"2147483648", {}},
               {"0x10", {}}, {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(ProjectFolderId(c.name), c.id) << "'" << c.name << "'";
}

}  // namespace
