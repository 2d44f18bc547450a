// Creative links from the network against the real product server, which serves whatever its
// canned replies say: a hostile link is refused before any request or write, a server that
// goes away mid-download leaves nothing behind.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "crosspromo/CreativeLink.h"
#include "crosspromo/CrossPromoFixture.h"
#include "server/ServerFixture.h"
#include "web/WebRequest.h"

namespace {

using namespace crosspromo_test;
namespace fs = std::filesystem;

struct HostileLink {
  const char* name;
  std::string link;
  bool symlinkedFolder = false;  // project folder 12 is a link to a folder outside
};
void PrintTo(const HostileLink& c, std::ostream* os) { *os << c.name; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A product server whose two exchanges and creative paths answer from a script.
class ScriptedServerTest : public CrossPromoTest {
 protected:
  // The game's side goes first: a connection it keeps open would hold the server's stop back.
  ~ScriptedServerTest() override { world.reset(); }
  void StartServer(const nlohmann::json& script) {
    scriptFile_ = seeded_.dir().Write("script.json", script.dump());
    std::vector<std::string> args = seeded_.ServeArgs();
    args.insert(args.end(), {"--script", scriptFile_});
    process_ = std::make_unique<server_test::ServerProcess>(args, seeded_.dir().file("server.log"));
    ASSERT_NE(process_->port(), 0);
    Configure("http://127.0.0.1:" + std::to_string(process_->port()));
    auto& vt = TolvarInteractive::Vantrel::VTSettings::Instance();
    vt.enableBannerAd = vt.enableInterstitialAd = vt.enableNativeAd = false;
  }
  static nlohmann::json Catalogue(const std::string& iconLink) {
    return {{kProjectsPath, {{"body", ProjectsReply({12})}}},
            {kLinksPath, {{"body", LinksReply({{12, AdTypes::ICON, iconLink}})}}}};
  }
  // Runs the exchanges and what they start; the creative requests the server saw.
  std::vector<std::string> RunAds(int frames = 200) {
    ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
    ads->Initialize();
    PumpUntil([&] { return ads->isInitialized; });
    for (int i = 0; i < frames; ++i) {
      if (auto* web = world->GetSystem<web::WebSystem>()) web->WaitForActivity(5);
      Frame();
    }
    return CreativeRequests();
  }
  std::vector<std::string> CreativeRequests() {
    std::vector<std::string> out;
    std::istringstream log(ReadText(seeded_.dir().file("server.log")));
    for (std::string line; std::getline(log, line);)
      if (line.find(" /tolvarads/ads/") != std::string::npos) out.push_back(line);
    return out;
  }

  server_test::SeededFolder seeded_;
  std::string scriptFile_;
  std::unique_ptr<server_test::ServerProcess> process_;
};

class HostileLinkTest : public ScriptedServerTest, public ::testing::WithParamInterface<HostileLink> {};

TEST_P(HostileLinkTest, IsRefusedAndNothingIsWritten) {
  const HostileLink& c = GetParam();
  // Beside the data folder is the shared temporary folder: whatever another program keeps at
  // "x" there must only stay as it was.
  const fs::path besideData = fs::path(data.path()).parent_path() / "x";
  auto stamp = [&] {
    std::error_code ec;
    const auto status = fs::symlink_status(besideData, ec);
    return std::make_pair(status.type(), fs::exists(status) ? fs::last_write_time(besideData, ec) : fs::file_time_type{});
  };
  const auto before = stamp();
  testing_support::TempDir outside;
  if (c.symlinkedFolder) fs::create_directory_symlink(outside.path(), data.file("12"));
  nlohmann::json script = Catalogue(c.link);
  // The server would serve the file at any of these paths.
  for (const std::string& served : {"/tolvarads/ads/" + c.link, std::string("/tolvarads/ads/x"),
                                    std::string("/tolvarads/ads/12/icon.png")})
    script[served] = {{"body", "creative bytes"}};
  StartServer(script);
  EXPECT_TRUE(RunAds().empty());
  EXPECT_FALSE(ads->isIconAdReady);
  EXPECT_TRUE(Logged("refused")) << "the refusal is logged";
  // Nothing in the data folder but what was there, nothing outside it.
  std::vector<std::string> written;
  for (auto it = fs::recursive_directory_iterator(data.path()); it != fs::recursive_directory_iterator(); ++it)
    if (!fs::is_directory(it->symlink_status()) && !fs::is_symlink(it->symlink_status()))
      written.push_back(it->path().string());
  for (const auto& w : written) EXPECT_EQ(fs::path(w).filename(), "SavedGame.json") << w;
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_TRUE(stamp() == before) << besideData;
}

INSTANTIATE_TEST_SUITE_P(
    CrossPromo, HostileLinkTest,
    ::testing::Values(HostileLink{"DotDot", "../x"}, HostileLink{"Absolute", "/etc/passwd"},
                      HostileLink{"DotDotInside", "12/../../x"}, HostileLink{"EncodedDotDot", "%2e%2e/x"},
                      HostileLink{"Nul", std::string("12/icon.png\0.txt", 16)},
                      HostileLink{"FourKiB", "12/" + std::string(4096, 'a')},
                      HostileLink{"SymlinkedProjectFolder", "12/icon.png", true}),
    [](const ::testing::TestParamInfo<HostileLink>& info) { return std::string(info.param.name); });

// The server accepts the download and is stopped before it answers: the download fails,
// logs, and leaves no file and no temporary.
TEST_F(ScriptedServerTest, AServerThatGoesAwayMidDownloadLeavesNothing) {
  nlohmann::json script = Catalogue("12/icon.png");
  script["/tolvarads/ads/12/icon.png"] = {{"hang", true}};
  StartServer(script);
  ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
  ads->Initialize();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(data.file("12")); }));
  Frames(30);
  process_->Stop();
  ASSERT_TRUE(PumpUntil([&] { return Logged("Brisko: Ads download Failed."); }));
  EXPECT_FALSE(ads->isIconAdReady);
  EXPECT_TRUE(fs::is_empty(data.file("12")));
}

// A creative past 32 MiB is abandoned.
TEST_F(ScriptedServerTest, AnOversizedCreativeIsAbandoned) {
  nlohmann::json script = Catalogue("12/icon.png");
  script["/tolvarads/ads/12/icon.png"] = {{"repeat", "0123456789abcdef"}, {"bytes", 33u << 20}};
  StartServer(script);
  ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
  ads->Initialize();
  ASSERT_TRUE(PumpUntil([&] { return Logged("Brisko: Ads download Failed."); }));
  EXPECT_TRUE(Logged("larger than 32 MiB"));
  EXPECT_TRUE(fs::is_empty(data.file("12")));
}

// The game's own files sit at the top of the data folder. A link naming one of them (or its
// backup, or one inside a project's folder) is refused before any request: the player's file
// stays as it was when it is stale by the cache's rule, and is neither read as a creative
// while fresh nor asked of the server while missing.
struct OwnFile {
  const char* name;
  std::string file;  // made in the data folder beforehand, with the player's bytes
  std::string link;
  bool stale = true;  // the cache's calendar is 8 days past the file's creation
};
void PrintTo(const OwnFile& c, std::ostream* os) { *os << c.name; }

class GameOwnFileTest : public ScriptedServerTest, public ::testing::WithParamInterface<OwnFile> {};

TEST_P(GameOwnFileTest, IsNeverDownloadedReadOrAskedFor) {
  const OwnFile& c = GetParam();
  const std::string mine = "the player's own bytes";
  std::string path;
  if (!c.file.empty()) {
    fs::create_directories(fs::path(data.file(c.file)).parent_path());
    path = data.Write(c.file, mine);
    wall.Set(CreatedAt(path) + (c.stale ? 8 * 24 * 3600.0 : -60.0));
  }
  nlohmann::json script = Catalogue(c.link);
  script["/tolvarads/ads/" + c.link] = {{"body", "31 bytes the server wants there"}};
  StartServer(script);
  EXPECT_TRUE(RunAds(60).empty());
  EXPECT_FALSE(ads->isIconAdReady) << "nothing of the player's may count as a creative";
  EXPECT_TRUE(Logged("refused")) << "the refusal is logged";
  if (!path.empty()) {
    EXPECT_EQ(ReadText(path), mine);
  }
}

std::vector<OwnFile> OwnFiles() {
  std::vector<OwnFile> out;
  for (const char* own : {"SavedGame.json", "SavedGame.json.bak", "prefs.json", "BestRecords.json",
                          "BestRecords.json.damaged", "Notifications.json", "Notifications.json.bak", "Analytics.jsonl",
                          "Analytics.1.jsonl"})
    out.push_back({own, own, own});
  out.push_back({"FreshSaveFile", "SavedGame.json", "SavedGame.json", false});
  out.push_back({"FreshPreferences", "prefs.json", "prefs.json", false});
  out.push_back({"MissingBestRecords", "", "BestRecords.json"});
  out.push_back({"SaveFileOtherLetterCase", "savedgame.JSON", "savedgame.JSON"});
  // The engine clears leftover temporaries and the catalogue a folder of a project no
  // longer promoted: these two are only never asked for.
  out.push_back({"SaveFileTemporary", "", "SavedGame.json.tmp-a1B2c3"});
  out.push_back({"SaveFileNameInProjectFolder", "12/SavedGame.json", "12/SavedGame.json"});
  out.push_back({"OtherProjectsFolder", "", "13/icon.png"});
  out.push_back({"TopLevelFile", "icon.png", "icon.png"});
  return out;
}

INSTANTIATE_TEST_SUITE_P(CrossPromo, GameOwnFileTest, ::testing::ValuesIn(OwnFiles()),
                         [](const ::testing::TestParamInfo<OwnFile>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// A project folder that is a link back into the data folder does not make its files the
// project's: "12/SavedGame.json" is refused by name, "12/x" because it resolves to "x".
TEST(CreativeLink, AProjectFolderLinkedBackIntoTheDataFolderLeadsNowhere) {
  using TolvarInteractive::TolvarAds::CreativeLocalPath;
  testing_support::TempDir data;
  fs::create_directory_symlink(data.path(), data.file("12"));
  std::string why;
  EXPECT_FALSE(CreativeLocalPath(data.path(), 12, "12/x", &why));
  EXPECT_NE(why.find("out of the project's folder"), std::string::npos) << why;
  fs::remove(data.file("12"));
  fs::create_directory(data.file("12"));
  EXPECT_EQ(CreativeLocalPath(data.path(), 12, "12/x"), data.path() + "/12/x");
}

TEST(CreativeLink, FormsAndAddresses) {
  using TolvarInteractive::TolvarAds::CheckCreativeLink;
  using TolvarInteractive::TolvarAds::CreativeDownloadUrl;
  for (const std::string& good : std::vector<std::string>{"12/icon.png", "12/videos/clip.mp4", "12/" + std::string(252, 'a'), "12/SavedGame"})
    EXPECT_EQ(CheckCreativeLink(good, 12), "") << good;
  EXPECT_NE(CheckCreativeLink("12/" + std::string(253, 'a'), 12), "");
  for (const char* bad : {"", "12//b", "./12/a", "12/.", "12/a\\b", "12/a\tb", "12/a\x7f", "12", "12/", "icon.png", "13/icon.png",
                          "012/icon.png", "+12/icon.png", "120/icon.png", "12/prefs.json", "12/Analytics.jsonl.1"})
    EXPECT_NE(CheckCreativeLink(bad, 12), "") << bad;
  EXPECT_EQ(CheckCreativeLink("-3/icon.png", -3), "");
  EXPECT_EQ(CreativeDownloadUrl("http://127.0.0.1:1/", "12/my icon+1.png"),
            "http://127.0.0.1:1/tolvarads/ads/12/my%20icon%2B1.png");
}

// What a creative download does to files, and on which thread (the hook is told on the
// thread that does it). A MakeFolder step may plant a link first, as a hostile program
// racing the download would.
struct CreativeFileOp {
  web::FileOp op;
  std::string path;
  std::thread::id thread;
};
std::mutex creativeOpsMutex;
std::vector<CreativeFileOp> creativeOps;
std::string plantLinkTo;  // when set, the project folder becomes a link there as it is made

void RecordCreativeFileOp(web::FileOp op, const std::string& path) {
  std::lock_guard lock(creativeOpsMutex);
  if (op == web::FileOp::MakeFolder && !plantLinkTo.empty()) {
    std::error_code ec;
    fs::create_directory_symlink(plantLinkTo, path, ec);
  }
  creativeOps.push_back({op, path, std::this_thread::get_id()});
}

class CreativeFileWorkTest : public ScriptedServerTest {
 protected:
  CreativeFileWorkTest() { web::SetFileOpHook(&RecordCreativeFileOp); }
  ~CreativeFileWorkTest() override {
    world.reset();
    web::SetFileOpHook(nullptr);
    std::lock_guard lock(creativeOpsMutex);
    creativeOps.clear();
    plantLinkTo.clear();
  }
  static std::vector<CreativeFileOp> Ops() {
    std::lock_guard lock(creativeOpsMutex);
    return creativeOps;
  }
};

TEST_F(CreativeFileWorkTest, TheFolderTheFileAndItsRenameAreMadeOffTheFrameThread) {
  const std::string creative = "creative bytes, as the server keeps them";
  nlohmann::json script = Catalogue("12/icon.png");
  script["/tolvarads/ads/12/icon.png"] = {{"body", creative}};
  StartServer(script);
  EXPECT_EQ(RunAds().size(), 1u);
  EXPECT_TRUE(ads->isIconAdReady);
  EXPECT_EQ(ReadText(data.file("12/icon.png")), creative);
  std::set<web::FileOp> kinds;
  for (const CreativeFileOp& op : Ops()) {
    kinds.insert(op.op);
    EXPECT_NE(op.thread, std::this_thread::get_id()) << "on the frame thread: " << op.path;
  }
  EXPECT_EQ(kinds, (std::set<web::FileOp>{web::FileOp::MakeFolder, web::FileOp::Create, web::FileOp::Write,
                                         web::FileOp::Rename}));
}

// The project folder was fine when the link was checked on the frame, and is a link out of
// the data folder by the time the file thread made it: checked again there, the download is
// refused before the server is asked and nothing is written outside.
TEST_F(CreativeFileWorkTest, AFolderLinkPlantedAsTheDownloadStartsIsRefused) {
  testing_support::TempDir outside;
  plantLinkTo = outside.path();
  nlohmann::json script = Catalogue("12/icon.png");
  script["/tolvarads/ads/12/icon.png"] = {{"body", "creative bytes"}};
  StartServer(script);
  EXPECT_TRUE(RunAds().empty());
  EXPECT_TRUE(fs::is_symlink(data.file("12"))) << "the link was planted";
  EXPECT_FALSE(ads->isIconAdReady);
  EXPECT_TRUE(Logged("refused")) << "the refusal is logged";
  EXPECT_FALSE(Logged("Ads download Failed.")) << "a refusal is not a failed download";
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

}  // namespace
