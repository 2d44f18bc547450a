/*
 * Runs the start-up component in a test world against a local product server and checks its
 * requests, the settings it changes and the lines it logs. A test edits the settings JSON, scripts
 * what the server answers and calls Start(), which writes the settings out and loads a scene with
 * the component in it. The component then probes the connection, fetches the project record and
 * fetches the ad placements; a failed probe or a refused record keeps the later requests from
 * going out. Tests pump frames until a log line or a request count shows how far it got, then read
 * the settings singleton, the server's journal and the captured log.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/CannedServerFixture.h"
#include "core/FoundationEvents.h"
#include "core/LUDSettings.h"
#include "core/LUD_Initializer.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Log.h"

using TolvarInteractive::Ludora::Settings::AdPlacements;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::CampaignType;
using TolvarInteractive::Shared::FoundationEvents;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::PlacementTypes;
using TolvarInteractive::Shared::SharedUtils;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Both the value put into the settings and the text searched for in the log, so the two cannot
// drift apart. The server's journal holds its digest instead.
constexpr const char* kInitializerSignature = "sig-3f2a9c81d6e04b7fa5c2e9d1b8a07c64f3e2";
constexpr const char* kProjectPath = "/lud/fetchproject.php";
constexpr const char* kPlacementsPath = "/lud/fetchadplacements.php";
// The 7 and the Google in this line and the next come from the settings built in the fixture's
// constructor; change them together.
const std::string kRecordFetched = "Ludora: Project record fetched from server for Project ID: 7 - Platform: Google";
const std::string kPlacementsFetched =
    "Ludora: Project ad placements fetched from server for Project ID: 7 - Platform: Google";

// The shipped asset's switches and placements, so that any override shows.
class InitializerTest : public testing_support::ServerWorldTest {
 protected:
  // The server in the base class is already running here, so its URL can go into the settings.
  // Nothing is written out until Start(), which lets a test still alter any entry first.
  InitializerTest() {
    settings = {{"UserSignature", kInitializerSignature},
                {"ProjectID", 7},
                {"Platform", "Google"},
                {"ProjectData_Google", {{"Brand", "Liskar"}, {"Category", "Arcade"}}},
                {"EnableAdvertisements", false},
                {"EnableTestAds", false},
                {"EnableCrossPromo", false},
                {"EnableLogs", true},
                {"CampaignType", "BrandCampaign"},
                {"ReceiveUniversalAds", "UniversalCampaign"},
                {"AdPlacement", {{{"Use", true}, {"PlacementName", "MainMenu"}, {"PlacementType", "Network"}}}},
                {"ServerBaseURL", server.url()},
                {"ProbeURL", server.url() + "/probe"}};
    server.Reply("/probe", "ok");
    mediationStarts = 0;
    // The event is reached through a static call and not owned by the fixture, while the handler
    // writes to a member. The key made from this object and "test" lets the destructor take out
    // exactly this handler.
    FoundationEvents::MediationStartRequested().Add(engine::HandlerKey::Named(this, "test"),
                                                    [this] { ++mediationStarts; });
  }
  // Needs the same key as the Add above. A handler left behind would count into a fixture that no
  // longer exists.
  ~InitializerTest() override {
    FoundationEvents::MediationStartRequested().Remove(engine::HandlerKey::Named(this, "test"));
  }

  // Writes the settings and opens a scene with the bootstrap on it.
  void Start() {
    // LUDSettings reads its resource once and keeps it, so the file must be in place before the
    // scene brings in the component that uses it.
    WriteResource(LUDSettings::ResourcePath, settings.dump());
    WriteScene("Boot", R"({"objects": [{"name": "Initializer", "components": [{"type": "LUD_Initializer"}]}]})");
    world->LoadScene("Boot");
    Frame();
  }
  // The framework's own lines, in order.
  std::vector<std::string> Info() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test. Warnings and errors are not in the result.
    for (const auto& l : Lines(engine::LogLevel::Info))
      if (l.rfind("Ludora: ", 0) == 0) out.push_back(l);
    return out;
  }
  bool Logged(const std::string& line) const { return engine::Log::Contains(line); }
  // True only while the list is the single entry from the constructor. An emptied list, a second
  // entry or one changed field makes it false.
  bool PlacementsAsShipped() const {
    const auto& p = LUDSettings::Instance().AdPlacement;
    return p.size() == 1 && p[0].Use && p[0].PlacementName == PlacementNames::MainMenu &&
           p[0].PlacementType == PlacementTypes::Network;
  }
  // A record that was wrongly applied shows here even when it is empty: it would turn
  // advertisements on, logging off and both campaigns to LocalCampaign, and each of those differs
  // from the values compared.
  bool SwitchesAsShipped() const {
    const LUDSettings& s = LUDSettings::Instance();
    return !s.EnableAdvertisements && !s.EnableTestAds && !s.EnableCrossPromo && s.EnableLogs &&
           s.CampaignType == CampaignType::BrandCampaign && s.ReceiveUniversalAds == CampaignType::UniversalCampaign;
  }
  void ExpectNoSignatureInLog() const {
    for (const auto& l : engine::Log::Captured()) EXPECT_EQ(l.text.find(kInitializerSignature), std::string::npos) << l.text;
  }

  engine::Json settings;
  int mediationStarts = 0;
};

// The whole run with good replies. The three switches that start off are sent as true, so each
// change is visible; EnableLog stays true because the placements' line, which the test waits for,
// is written only with logging on.
TEST_F(InitializerTest, FetchesTheRecordThenThePlacementsAndOverridesTheSettings) {
  server.Reply(kProjectPath, R"({"TestAds": true, "ShowAds": true, "ShowCrossPromo": true, "EnableLog": true,
                             "CampaignType": 2, "CampaignOverride": 1})");
  // "LevelFailed" is no error word for the placements.
  server.Reply(kPlacementsPath, R"({"Data": [{"Placement": "LevelFailed", "PlacementType": "CrossPromo", "Use": 1},
                                         {"Placement": "PauseScreen", "PlacementType": "Both", "Use": 0, "Extra": 3}]})");
  Start();
  // Before any reply the shared record already holds the asset's identity.
  EXPECT_EQ(SharedUtils::ProjectID(), 7);
  // The brand is taken from ProjectData_Google because the settings name Google as the platform.
  EXPECT_EQ(SharedUtils::Brand(), TolvarInteractive::Shared::Brands::Liskar);
  ASSERT_TRUE(PumpUntil([&] { return Logged(kPlacementsFetched); }));

  const auto requests = server.requests();
  // An assertion that stops the test, since the lines below index the second and third request.
  ASSERT_EQ(server.paths(), (std::vector<std::string>{"/probe", kProjectPath, kPlacementsPath}));
  EXPECT_EQ(requests[0].method, "GET");
  // Compared as an ordered list, so the order in which the fields were sent counts as well as
  // their values.
  EXPECT_EQ(requests[1].fields, (Fields{{"ProjectId", "7"},
                                         {"Signature", testing_support::CannedServer::SignatureAsJournaled(kInitializerSignature)},
                                         {"Version", engine::Application::version()},
                                         {"Platform", "Google"}}));
  // Unlike the record's request, this one carries no Version.
  EXPECT_EQ(requests[2].fields, (Fields{{"ProjectId", "7"}, {"Signature", testing_support::CannedServer::SignatureAsJournaled(kInitializerSignature)}, {"Platform", "Google"}}));

  const LUDSettings& s = LUDSettings::Instance();
  EXPECT_TRUE(s.EnableTestAds && s.EnableAdvertisements && s.EnableCrossPromo && s.EnableLogs);
  // The record's numbers are read as campaign values: CampaignType 2 gives CategoryCampaign, and
  // CampaignOverride 1 gives BrandCampaign in ReceiveUniversalAds.
  EXPECT_EQ(s.CampaignType, CampaignType::CategoryCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::BrandCampaign);
  EXPECT_TRUE(SharedUtils::TestAds());  // the shared record took the fetched flags
  ASSERT_EQ(s.AdPlacement.size(), 2u);
  // Use arrives as a number: 1 reads as true and the second entry's 0 as false. That entry's
  // unknown member "Extra" does not get the reply refused.
  EXPECT_TRUE(s.AdPlacement[0].Use);
  EXPECT_EQ(s.AdPlacement[0].PlacementName, PlacementNames::LevelFailed);
  EXPECT_EQ(s.AdPlacement[0].PlacementType, PlacementTypes::CrossPromo);
  EXPECT_FALSE(s.AdPlacement[1].Use);
  EXPECT_EQ(s.AdPlacement[1].PlacementName, PlacementNames::PauseScreen);
  EXPECT_EQ(s.AdPlacement[1].PlacementType, PlacementTypes::Both);
  EXPECT_EQ(mediationStarts, 1);
  // The complete list in order, so an additional or repeated framework line fails too.
  EXPECT_EQ(Info(), (std::vector<std::string>{"Ludora: Internet connection is available. Initializing the framework !",
                                              kRecordFetched, kPlacementsFetched}));
  ExpectNoSignatureInLog();
}

// Test ads and cross promotion are switched on beforehand, because finding them off afterwards
// proves something only if the record had to clear them. A missing ShowAds counts as true, the
// other missing flags as false and missing campaigns as LocalCampaign.
TEST_F(InitializerTest, AnEmptyRecordTurnsAdsOnAndTheRestOffAndNoPlacementsLeaveNone) {
  settings["EnableTestAds"] = true;
  settings["EnableCrossPromo"] = true;
  server.Reply(kProjectPath, "{}");
  server.Reply(kPlacementsPath, R"({"Data":[]})");
  Start();
  // The record turns logging off: its own line is still written under the old switch, the
  // placements' line no longer is.
  ASSERT_TRUE(PumpUntilRequests(3));
  const LUDSettings& s = LUDSettings::Instance();
  EXPECT_TRUE(s.EnableAdvertisements);
  EXPECT_FALSE(s.EnableTestAds || s.EnableCrossPromo || s.EnableLogs || SharedUtils::EnableLogs());
  EXPECT_EQ(s.CampaignType, CampaignType::LocalCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::LocalCampaign);
  EXPECT_TRUE(s.AdPlacement.empty());
  EXPECT_TRUE(Logged(kRecordFetched));
  EXPECT_FALSE(Logged(kPlacementsFetched));
  EXPECT_EQ(mediationStarts, 1);
}

// The probe's line and the record's line fall under the old switch and stay out of the log, which
// leaves the placements' line as the only one.
TEST_F(InitializerTest, LoggingSwitchedOnByTheRecordShowsFromThePlacementsOn) {
  settings["EnableLogs"] = false;
  server.Reply(kProjectPath, R"({"EnableLog": true})");
  server.Reply(kPlacementsPath, R"({"Data":[]})");
  Start();
  ASSERT_TRUE(PumpUntil([&] { return Logged(kPlacementsFetched); }));
  EXPECT_EQ(Info(), std::vector<std::string>{kPlacementsFetched});
}

// One reply to the project request that must be refused. With an empty error the test checks only
// that a second line was logged, not its wording.
struct RecordCase {
  const char* name;
  std::string body;
  int status;
  std::string error;  // the error line, when the case names one
  engine::Json scripted = nullptr;  // instead of body and status: a reply in the server's script format
};
// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordRefusedTest : public InitializerTest, public testing::WithParamInterface<RecordCase> {};

// Nothing is overridden, the placements are not asked for and mediation is not started.
TEST_P(RecordRefusedTest, KeepsTheSettings) {
  const RecordCase& c = GetParam();
  // The member defaults to JSON null, so null means that body and status describe the reply.
  if (c.scripted.is_null()) {
    server.Reply(kProjectPath, c.body, c.status);
  } else {
    server.ReplyScripted(kProjectPath, c.scripted);
  }
  // A usable answer stands ready, so a component that wrongly went on would empty the placement
  // list and be noticed.
  server.Reply(kPlacementsPath, R"({"Data":[]})");
  Start();
  ASSERT_TRUE(PumpUntilRequests(2));
  // Extra frames give an unwanted third request the chance to appear before the paths are
  // compared.
  Frames(5);
  EXPECT_EQ(server.paths(), (std::vector<std::string>{"/probe", kProjectPath}));
  EXPECT_TRUE(SwitchesAsShipped());
  EXPECT_TRUE(PlacementsAsShipped());
  EXPECT_EQ(mediationStarts, 0);
  EXPECT_FALSE(Logged(kRecordFetched));
  auto info = Info();
  // Stops the test on another count, because the second entry is read below.
  ASSERT_EQ(info.size(), 2u);  // the probe's line and the error
  if (!c.error.empty()) {
    EXPECT_EQ(info[1], c.error);
  }
  ExpectNoSignatureInLog();
}

const std::string kNotSynced = "Ludora: Project record not synced to server for Project ID: 7 - Platform: Google";

// The first three bodies contain an error word and must give the "not synced" line;
// "FailedAnywhere" is valid JSON with the word inside a value, and "MismatchInCapitals" has it in
// upper case. The rest are unreadable, of the wrong shape or type, out of range, or failed in
// transport. The oversized reply asks for 2 << 20, that is 2097152 bytes. The function at the end
// makes each name part of the test's name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, RecordRefusedTest,
    testing::Values(RecordCase{"FailedAnywhere", R"({"ShowAds": true, "Note": "Lookup Failed"})", 200, kNotSynced},
                    RecordCase{"Sorry", "Sorry, no such project", 200, kNotSynced},
                    RecordCase{"MismatchInCapitals", "Signature MISMATCH", 200, kNotSynced},
                    RecordCase{"NotJson", "<html>maintenance</html>", 200, ""},
                    RecordCase{"AnArray", "[true, false]", 200, ""},
                    RecordCase{"WrongType", R"({"TestAds": "yes"})", 200, ""},
                    RecordCase{"HugeNumber", R"({"CampaignType": 123456789012345678901234567890})", 200, ""},
                    RecordCase{"NoSuchCampaign", R"({"CampaignOverride": 4})", 200, ""},
                    RecordCase{"ServerError", "{}", 500, ""},
                    // The transport refuses these before any reading: another scheme, more than a text reply may be.
                    RecordCase{"RedirectToAnotherScheme", "", 200, "", {{"redirect", "ftp://127.0.0.1/record"}}},
                    RecordCase{"Oversized", "", 200, "", {{"repeat", "{\"ShowAds\":true}"}, {"bytes", 2 << 20}}}),
    [](const testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// One placements reply that must be refused. When errorReply is false, the "not synced" line must
// be absent.
struct PlacementsCase {
  const char* name;
  std::string body;
  bool errorReply;  // logged as not synced
};
void PrintTo(const PlacementsCase& c, std::ostream* os) { *os << c.name; }

class PlacementsRefusedTest : public InitializerTest, public testing::WithParamInterface<PlacementsCase> {};

// The record succeeds here and only the placements fail, so advertisements are on and mediation
// still starts once.
TEST_P(PlacementsRefusedTest, KeepsTheShippedPlacements) {
  const PlacementsCase& c = GetParam();
  // EnableLog has to be sent: a record without it turns logging off, and the "not synced" line
  // could not be checked.
  server.Reply(kProjectPath, R"({"ShowAds": true, "EnableLog": true})");
  server.Reply(kPlacementsPath, c.body);
  Start();
  ASSERT_TRUE(PumpUntilRequests(3));
  EXPECT_TRUE(LUDSettings::Instance().EnableAdvertisements);  // the record did apply
  EXPECT_TRUE(PlacementsAsShipped());
  EXPECT_FALSE(Logged(kPlacementsFetched));
  EXPECT_EQ(Logged("Ludora: Project ad placements were not synced to server for Project ID: 7 - Platform: Google"),
            c.errorReply);
  EXPECT_EQ(mediationStarts, 1);
}

// A reply is taken whole or not at all. In "OneBadAmongGood" the first entry is valid but has type
// Both where the shipped one has Network, so taking just that entry would show. Names and keys are
// matched by case: "mainmenu" and "data" are both refused. The 1e12 in "UseTooLarge" does not fit
// a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Replies, PlacementsRefusedTest,
    testing::Values(
        PlacementsCase{"Invalid", "Invalid signature", true},
        PlacementsCase{"NameInOtherCase", R"({"Data": [{"Placement": "mainmenu", "PlacementType": "Both", "Use": 1}]})",
                       false},
        PlacementsCase{"NoSuchType", R"({"Data": [{"Placement": "MainMenu", "PlacementType": "Banner", "Use": 1}]})",
                       false},
        PlacementsCase{"OneBadAmongGood", R"({"Data": [{"Placement": "MainMenu", "PlacementType": "Both", "Use": 1},
                                                       {"Placement": "Shop", "PlacementType": "Both", "Use": 1}]})",
                       false},
        PlacementsCase{"UseTooLarge", R"({"Data": [{"Placement": "MainMenu", "PlacementType": "Both", "Use": 1e12}]})",
                       false},
        PlacementsCase{"DataNotAList", R"({"Data": {"Placement": "MainMenu"}})", false},
        PlacementsCase{"NoData", R"({"data": []})", false}, PlacementsCase{"NotJson", "Data: none", false}),
    [](const testing::TestParamInfo<PlacementsCase>& i) { return std::string(i.param.name); });

// The connection is still probed with an ID of -1; only the requests that would carry the ID are
// held back.
TEST_F(InitializerTest, UnassignedProjectIdSendsNothingAndLogsOnce) {
  settings["ProjectID"] = -1;
  Start();
  ASSERT_TRUE(PumpUntilRequests(1));
  Frames(5);
  EXPECT_EQ(server.paths(), std::vector<std::string>{"/probe"});
  // A count of one after several more frames shows that the message is not repeated every frame.
  EXPECT_EQ(engine::Log::Count("Ludora: Project Id hasn't been assigned. Please sync this project !"), 1);
  EXPECT_TRUE(SwitchesAsShipped());
  EXPECT_EQ(mediationStarts, 0);
}

TEST_F(InitializerTest, OfflineProbeTriesAgainEveryMinuteOfRealTime) {
  server.Reply("/probe", "down", 503);
  // EnableLog keeps logging on for the placements' line, which the last wait in this test depends
  // on.
  server.Reply(kProjectPath, R"({"ShowAds": true, "EnableLog": true})");
  server.Reply(kPlacementsPath, R"({"Data":[]})");
  Start();
  ASSERT_TRUE(PumpUntilRequests(1));
  const std::string offline =
      "Ludora: Could not connect to server. Please check your internet connection. Trying again after 1 minute.";
  EXPECT_EQ(engine::Log::Count(offline), 1);
  // A slowed game does not stretch the wait.
  world->timeScale = 0.01f;
  // Just short of the minute, even with the three frames that follow.
  Frame(58.0);
  Frames(3);
  EXPECT_EQ(server.requests().size(), 1u);
  // Brings the wait to 60 real seconds. At a time scale of 0.01 that is only 0.6 seconds of game
  // time, so a wait counted in game time would not have ended.
  Frame(2.0);
  ASSERT_TRUE(PumpUntilRequests(2));
  EXPECT_EQ(server.paths(), (std::vector<std::string>{"/probe", "/probe"}));
  EXPECT_EQ(engine::Log::Count(offline), 2);
  EXPECT_FALSE(LUDSettings::Instance().EnableAdvertisements);

  // Back online, however late: the record is fetched on the first probe that succeeds.
  server.Reply("/probe", "ok");
  // A single long frame that overshoots the minute must set off the probe just as well.
  Frame(60.5);
  ASSERT_TRUE(PumpUntil([&] { return Logged(kPlacementsFetched); }));
  EXPECT_EQ(server.paths(), (std::vector<std::string>{"/probe", "/probe", "/probe", kProjectPath, kPlacementsPath}));
  EXPECT_TRUE(LUDSettings::Instance().EnableAdvertisements);
}

// Only the base URL changes; the probe still goes to the local server, so the journal shows one
// request and nothing after it. The refusal is logged as an error with the full URL but without
// the signature.
TEST_F(InitializerTest, TheSignatureGoesOnlyOverHttpsOrToTheLoopbackHost) {
  settings["ServerBaseURL"] = "http://products.example.com";
  Start();
  ASSERT_TRUE(PumpUntilRequests(1));
  Frames(5);
  EXPECT_EQ(server.paths(), std::vector<std::string>{"/probe"});
  EXPECT_EQ(Errors(), std::vector<std::string>{"LUD_Initializer: not sending the project signature to "
                                               "http://products.example.com/lud/fetchproject.php (only https, or "
                                               "http to the loopback host)"});
  EXPECT_EQ(mediationStarts, 0);
}

TEST_F(InitializerTest, ASecondCopyGoesAtOnce) {
  Start();
  LUD_Initializer* first = LUD_Initializer::Instance().get();
  ASSERT_NE(first, nullptr);
  // Loading the scene again creates a second object with the component while the first one lives
  // on across the load.
  world->LoadScene("Boot");
  Frame();
  EXPECT_EQ(LUD_Initializer::Instance().get(), first);
  // Counts objects by name, since the surplus copy's whole object has to go and not just its
  // component.
  int copies = 0;
  world->ForEachObject([&](engine::GameObject& o) { copies += o.name() == "Initializer" ? 1 : 0; });
  EXPECT_EQ(copies, 1);
}

}  // namespace
