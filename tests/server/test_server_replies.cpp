/*
 * Posts the game's own requests to a seeded server and checks the shape and content of the replies
 * the way the game reads them. Most tests share the server and client of the seeded suite, take
 * the reply text through PostTo and parse it as JSON, some after cutting it into lines. The
 * expected values are those of the seed data, so a change to the seed has to be matched here. The
 * last test starts a server of its own, because it needs another command line.
 */
#include "server/ServerFixture.h"

#include <algorithm>
#include <set>

namespace {

using namespace server_test;
using Json = nlohmann::json;

using ServerReplies = SeededServerSuite;

// Keeps the text after the last newline as a line of its own, even when it is empty: "a\nb" gives
// two lines and "a\nb\n" gives three. The tests that ask for exactly two lines therefore also
// refuse a trailing newline.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  out.push_back(text.substr(start));
  return out;
}

TEST_F(ServerReplies, ProjectRecordCarriesTheSixFlagsOfTheSeed) {
  const Json r = Json::parse(PostTo("/lud/fetchproject.php", ValidFields("/lud/fetchproject.php")));
  // Whole objects are compared, so an extra field fails the test just as a missing one does.
  const Json expected = {{"TestAds", true},   {"ShowAds", true},     {"ShowCrossPromo", true},
                         {"EnableLog", true}, {"CampaignType", 0},   {"CampaignOverride", 3}};
  EXPECT_EQ(r, expected);
  EXPECT_TRUE(r["TestAds"].is_boolean());
  // Needed beside the comparison above, because the JSON library counts 0 and 0.0 as equal.
  EXPECT_TRUE(r["CampaignType"].is_number_integer());
}

TEST_F(ServerReplies, PlacementsListEveryPlacementNameOnceWithAKnownType) {
  const std::string text = PostTo("/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php"));
  const Json data = Json::parse(text).at("Data");
  std::vector<std::string> names;
  for (const auto& p : data) {
    names.push_back(p.at("Placement"));
    EXPECT_TRUE(std::set<std::string>({"Network", "CrossPromo", "Both"}).count(p.at("PlacementType")));
    EXPECT_TRUE(p.at("Use").is_number_integer());
  }
  // A vector keeps order and duplicates, so a repeated, missing or moved placement fails.
  EXPECT_EQ(names, (std::vector<std::string>{"MainMenu", "LevelSelection", "PlayerSelection", "LoadingScreen",
                                             "PauseScreen", "LevelComplete", "LevelFailed"}));
  // "LevelFailed" carries "failed": the placements check must not treat it as an error.
  EXPECT_FALSE(GameSeesError("/lud/fetchadplacements.php", text));
}

TEST_F(ServerReplies, MediationIdentifiersAreTwoLinesOfBannersAndKeys) {
  const std::string text = PostTo("/vt/fetchServerAdIds.php", ValidFields("/vt/fetchServerAdIds.php"));
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_FALSE(GameSeesError("/vt/fetchServerAdIds.php", text));
  const Json banners = Json::parse(lines[0]).at("Data");
  ASSERT_FALSE(banners.empty());
  bool google = false;
  for (const auto& b : banners) {
    // The five are Platform, BannerSize, BannerPosition, AdTimer and Pacing; a new field has to be
    // counted here.
    EXPECT_EQ(b.size(), 5u);
    // The demo's pacing rules are all on.
    EXPECT_EQ(b.at("Pacing").value("GracePeriod", false), true);
    // The default given to value is a wrong answer on purpose, so a missing rule fails the check
    // instead of throwing.
    EXPECT_EQ(b.at("Pacing").value("RewardsPerHour", 0), 5);
    EXPECT_TRUE(b.at("BannerSize").is_number_integer() && b.at("BannerPosition").is_number_integer());
    EXPECT_TRUE(b.at("AdTimer").is_number());
    google |= b.at("Platform") == "Google";
  }
  EXPECT_TRUE(google);
  const std::set<std::string> networks{"ISKey", "AdmobAppId", "FBAppId", "GAGameKey", "GASecretKey", "FPGameId", "FPAPIKey"};
  std::map<std::string, std::set<std::string>> seen;
  const Json keys = Json::parse(lines[1]).at("Data");
  for (const auto& k : keys) {
    EXPECT_TRUE(networks.count(k.at("Network"))) << k.dump();
    EXPECT_FALSE(k.at("AdKey").get<std::string>().empty());
    // Collects the networks per platform, so that a network missing for just one platform is
    // noticed.
    seen[k.at("Platform")].insert(k.at("Network"));
  }
  // Indexing a platform that never appeared creates an empty set, which then differs from the
  // seven expected names.
  for (const char* platform : {"Google", "Apple", "Amazon", "UDP"}) EXPECT_EQ(seen[platform], networks) << platform;
}

TEST_F(ServerReplies, CrossPromotionProjectsAreIdsThenTexts) {
  const std::string text =
      PostTo("/tolvarads/scripts/fetchcpproject.php", ValidFields("/tolvarads/scripts/fetchcpproject.php"));
  EXPECT_FALSE(GameSeesError("/tolvarads/scripts/fetchcpproject.php", text));
  auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 2u) << text;
  // The game renames every "Id" of line 0 to "Project"; nothing else there may contain it.
  std::string line0 = lines[0];
  // Each search starts again from the beginning, and the loop ends because "Project" does not
  // itself contain "Id".
  for (size_t at; (at = line0.find("Id")) != std::string::npos;) line0.replace(at, 2, "Project");
  std::vector<int> ids;
  const Json projects = Json::parse(line0).at("Data");
  for (const auto& p : projects) ids.push_back(p.at("Project"));
  EXPECT_EQ(ids, (std::vector<int>{201, 202, 203, 204}));
  std::map<int, int> messages;
  const Json texts = Json::parse(lines[1]).at("Data");
  for (const auto& t : texts) {
    EXPECT_FALSE(t.at("PromoMessage").get<std::string>().empty());
    ++messages[t.at("Project").get<int>()];
  }
  // A project without a text is created here with a count of 0 and fails. Several texts for one
  // project are accepted.
  for (int id : ids) EXPECT_GT(messages[id], 0) << id;
}

TEST_F(ServerReplies, AdLinksFollowTheRequestedOrderAndEachLinkDownloads) {
  // 203 is asked for before 201, against the numeric order, so a reply sorted by id is caught.
  const FieldList fields{{"ProjectId1", "203"}, {"ProjectId2", "201"}, {"Signature", kTestSignature},
                         {"Platform", "Google"}, {"Count", "2"}};
  const Json data = Json::parse(PostTo("/tolvarads/scripts/fetchcpadurl.php", fields)).at("Data");
  std::vector<int> order;
  std::map<int, int> icons;
  for (const auto& link : data) {
    const int project = link.at("Project");
    // Records a project only when it differs from the one before, so the links of a project must
    // also stand together: 203, 201, 203 would give three entries and fail.
    if (order.empty() || order.back() != project) order.push_back(project);
    EXPECT_EQ(link.size(), 5u);
    EXPECT_FALSE(link.at("Name").get<std::string>().empty());
    EXPECT_EQ(link.at("DownloadLink").get<std::string>().rfind("https://", 0), 0u);
    if (link.at("AdType") == 1) ++icons[project];
    const std::string file = link.at("FileLink");
    // Relative, inside the project's own folder, so the game caches it there.
    EXPECT_EQ(file.rfind(std::to_string(project) + "/", 0), 0u) << file;
    auto res = client_->Get(("/tolvarads/ads/" + file).c_str());
    ASSERT_TRUE(res) << file;
    EXPECT_EQ(res->status, 200) << file;
    const bool icon = link.at("AdType") == 1;
    // Looks at the first bytes of the file, not only at its declared type: eight for a PNG, three
    // for a JPEG. The length of 8 is passed so that the string is taken by count.
    EXPECT_EQ(res->body.substr(0, icon ? 8 : 3), icon ? std::string("\x89PNG\r\n\x1a\n", 8) : std::string("\xff\xd8\xff"))
        << file;
    EXPECT_EQ(res->get_header_value("Content-Type"), icon ? "image/png" : "image/jpeg");
  }
  EXPECT_EQ(order, (std::vector<int>{203, 201}));
  // Exactly one link of type 1 per project; a project with none would be absent from the map.
  EXPECT_EQ(icons, (std::map<int, int>{{201, 1}, {203, 1}}));
}

// The first request names no project and gives a count of 0, the second names one that the seed
// does not have. Both must be a normal reply with an empty list, not an error text, which would
// fail to parse.
TEST_F(ServerReplies, AdLinksOfNoProjectOrOfUnknownOnesAreAnEmptyList) {
  EXPECT_EQ(Json::parse(PostTo("/tolvarads/scripts/fetchcpadurl.php",
                               {{"Signature", kTestSignature}, {"Platform", "Google"}, {"Count", "0"}})),
            Json::parse(R"({"Data":[]})"));
  EXPECT_EQ(Json::parse(PostTo("/tolvarads/scripts/fetchcpadurl.php",
                               {{"ProjectId1", "999"}, {"Signature", kTestSignature}, {"Platform", "Google"},
                                {"Count", "1"}})),
            Json::parse(R"({"Data":[]})"));
}

TEST_F(ServerReplies, RegionAndProbe) {
  // The game asks the first address; the second stays for data written before it.
  for (const char* path : {"/getconfig/pubvendors", "/region"}) {
    auto region = client_->Get(path);
    ASSERT_TRUE(region) << path;
    EXPECT_EQ(region->status, 200) << path;
    EXPECT_EQ(Json::parse(region->body), Json::parse(R"({"is_request_in_eea_or_unknown": false})")) << path;
  }
  auto probe = client_->Get("/probe");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->status, 200);
  EXPECT_EQ(probe->body, "ok");
  auto unknown = client_->Get("/lud/nothing.php");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

// The flag is read from the command line, so the shared server, which answers false above, cannot
// be used here.
TEST(ServerRegion, TheEeaFlagMakesTheRegionReplyTrue) {
  SeededFolder folder;
  auto args = folder.ServeArgs();
  args.push_back("--eea");
  ServerProcess server(args, folder.dir().file("server.log"));
  ASSERT_NE(server.port(), 0);
  auto res = server.Client()->Get("/getconfig/pubvendors");
  ASSERT_TRUE(res);
  EXPECT_EQ(Json::parse(res->body).at("is_request_in_eea_or_unknown"), true);
  EXPECT_EQ(server.Stop(), 0);
}

} // namespace
