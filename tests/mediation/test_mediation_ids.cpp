#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/CannedServerFixture.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "mediation/GameAnalyticsSettings.h"
#include "mediation/MediationIdsReply.h"
#include "mediation/VTSettings.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Brands;
using TolvarInteractive::Shared::Platforms;
using TolvarInteractive::Vantrel::BannerSizes;
using TolvarInteractive::Vantrel::GameAnalyticsSettings;
using TolvarInteractive::Vantrel::MediationExchangeHooks;
using TolvarInteractive::Vantrel::VTSettings;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

constexpr const char* kMediationIdsSignature = "vt-8c1d4e7f2a9b3c6d5e0f1a2b3c4d5e6f7a8b";
constexpr const char* kPath = "/vt/fetchServerAdIds.php";

// Stands in for the mediation controller that runs the exchange.
class ExchangeHost : public engine::Component {
  ENGINE_COMPONENT(ExchangeHost)
};

// The two assets stay editable JSON until Exchange writes them, so a test changes a setting by
// editing lud or vt first.
class MediationIdsTest : public testing_support::ServerWorldTest {
 protected:
  MediationIdsTest() {
    lud = {{"ProjectID", 7}, {"EnableLogs", true}, {"ServerBaseURL", server.url()}};
    // These values differ from those in the replies: timer off, size BANNER, position 1 and keys
    // beginning with "asset-". A value that was kept can thus be told from one that was replaced.
    vt = {{"UserSignature", kMediationIdsSignature},
          {"EnableTimer", false},
          {"TimerValue", 20},
          {"MEDKEY_Google", "asset-google-key"},
          {"Facebook_AppID", "asset-fb"},
          {"BannerSize", "BANNER"},
          {"BannerPosition", 1}};
  }
  // Loads both assets, puts the mediation settings on `platform` and starts the exchange.
  void Exchange(Platforms platform = Platforms::Google) {
    // Both files must be in place before the settings are loaded from them, and the platform is
    // set after that so that it holds for the exchange.
    WriteResource(LUDSettings::ResourcePath, lud.dump());
    WriteResource(VTSettings::ResourcePath, vt.dump());
    LUDSettings::OverrideSharedData();
    VTSettings::SetPlatform(platform);
    auto* host = world->CreateObject("Controller")->AddComponent<ExchangeHost>();
    Frame();
    // The hooks only count their calls. fetched stands for a reply that was taken over,
    // initialized for the controller being told to start, and the two can differ.
    host->StartCoroutine(VTSettings::Instance().FetchMediationData(
        MediationExchangeHooks{[this] { ++fetched; }, [this] { ++initialized; }}));
  }
  void ExchangeAndWait(Platforms platform = Platforms::Google) {
    Exchange(platform);
    // A failed ASSERT leaves only this helper, not the calling test, which would go on to its own
    // checks.
    ASSERT_TRUE(PumpUntilRequests(1));
  }
  std::vector<std::string> Brisko() const {
    std::vector<std::string> out;
    // rfind with position 0 looks only at the start of the line, so this keeps the lines that
    // begin with the prefix.
    for (const auto& l : Lines(engine::LogLevel::Info))
      if (l.rfind("Brisko: ", 0) == 0) out.push_back(l);
    return out;
  }

  engine::Json lud, vt;
  int fetched = 0, initialized = 0;
};

// Two lines: banners, then identifiers; a third line that is ignored.
std::string Reply(const std::string& banners, const std::string& ids) {
  // Both arguments are comma-joined elements without brackets; an empty string gives an empty
  // list.
  return R"({"Data":[)" + banners + "]}\n" + R"({"Data":[)" + ids + "]}\nignored third line";
}
// The key is pasted in unescaped, so an escape in it is decoded by the JSON parser: "\\t" in the
// C++ source reaches the settings as a tab.
std::string Id(const char* platform, const char* network, const char* key) {
  return std::string(R"({"Platform":")") + platform + R"(","Network":")" + network + R"(","AdKey":")" + key + "\"}";
}

// One reply covers duplicates, surrounding blanks, a key in the wrong case and an unknown
// platform. The last two must leave no trace.
TEST_F(MediationIdsTest, AReplyReplacesKeysBannerAndTimer) {
  server.Reply(kPath,
               Reply(R"({"Platform":"Google","BannerSize":2,"BannerPosition":2,"AdTimer":30.0},)"
                     R"({"Platform":"Apple","BannerSize":1,"BannerPosition":1,"AdTimer":45.0},)"
                     R"({"Platform":"UDP","BannerSize":3,"BannerPosition":1,"AdTimer":99.0})",
                     Id("Google", "ISKey", "  old-google  ") + "," + Id("Google", "ISKey", "  google-is\\t ") + "," +
                         Id("Google", "AdmobAppId", " ca-app-google ") + "," + Id("Google", "FBAppId", "fb-google") +
                         "," + Id("Apple", "FBAppId", " fb-apple ") + "," + Id("Google", "GAGameKey", "ga-g") + "," +
                         Id("Google", "GASecretKey", "ga-gs") + "," + Id("Apple", "GAGameKey", "ga-a") + "," +
                         Id("Amazon", "GAGameKey", "ga-amazon") + "," + Id("Amazon", "FPGameId", " fp-game ") + "," +
                         Id("Amazon", "FPAPIKey", " fp-api ") + "," + Id("UDP", "ISKey", "udp-is") + "," +
                         Id("Google", "isKey", "wrong-case") + "," + Id("Windows", "ISKey", "elsewhere")));
  ExchangeAndWait();

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, kPath);
  EXPECT_EQ(requests[0].fields, (Fields{{"Signature", testing_support::CannedServer::SignatureAsJournaled(kMediationIdsSignature)}, {"ProjectId", "7"}, {"Platform", "Google"}}));

  const VTSettings& s = VTSettings::Instance();
  EXPECT_EQ(s.MEDKEY_Google, "google-is");  // trimmed, and the later element won
  ASSERT_TRUE(s.Google_IDs);
  EXPECT_EQ(s.Google_IDs->ISKey, "  google-is\t ");  // as received
  // The UDP element supplies Amazon's mediation key, as no Amazon ISKey is in the reply.
  EXPECT_EQ(s.MEDKEY_Amazon, "udp-is");
  // Apple has elements in the reply but no ISKey among them, so its key ends up empty.
  EXPECT_EQ(s.MEDKEY_Apple, "");
  EXPECT_EQ(VTSettings::GetAdmobAppID(), "ca-app-google");
  EXPECT_EQ(s.Facebook_AppID, "fb-apple");  // the last platform with one
  EXPECT_EQ(s.FramePlay_GameID, "fp-game");
  EXPECT_EQ(s.FramePlay_APIKey, "fp-api");
  ASSERT_TRUE(s.GameAnalyticsIDs_Amazon);
  EXPECT_EQ(s.GameAnalyticsIDs_Amazon->GameKey, "ga-amazon");
  // The analytics kit gets the Google and Apple pairs, not the Amazon one.
  const GameAnalyticsSettings& ga = GameAnalyticsSettings::Load();
  EXPECT_EQ(ga.gameKey, (std::vector<std::string>{"ga-g", "ga-a"}));
  // Apple's secret is not in the reply. Its place is kept by an empty string, so position 1 still
  // belongs to Apple in both lists.
  EXPECT_EQ(ga.secretKey, (std::vector<std::string>{"ga-gs", ""}));

  // The asset had the timer off; the reply switches it on.
  EXPECT_TRUE(s.EnableTimer);
  EXPECT_FLOAT_EQ(s.TimerValue, 30.0f);  // only the current platform's timer
  EXPECT_EQ(s.BannerSize, BannerSizes::RECTANGLE);
  EXPECT_EQ(s.BannerPosition, 2);
  // Another platform's banner record is stored in full even though its timer of 45 is not the one
  // in use.
  EXPECT_EQ(s.banner_Apple.AdTimer, 45.0f);
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(Brisko(), (std::vector<std::string>{"Brisko: Fetching mediation data from server !",
                                                "Brisko: Mediation data fetched from server !"}));
}

TEST_F(MediationIdsTest, OnUdpTheIdsGoToAmazonAndBannerAndTimerStay) {
  server.Reply(kPath, Reply(R"({"Platform":"Google","BannerSize":2,"BannerPosition":2,"AdTimer":30.0})",
                            Id("UDP", "ISKey", "udp-is") + "," + Id("Amazon", "AdmobAppId", "amazon-admob")));
  // The banner list holds only a Google element, while both identifiers end up in the Amazon
  // record, the UDP one included.
  ExchangeAndWait(Platforms::UDP);
  EXPECT_EQ(server.requests().at(0).fields.at(2), (std::pair<std::string, std::string>{"Platform", "UDP"}));
  const VTSettings& s = VTSettings::Instance();
  EXPECT_EQ(s.Amazon_IDs->ISKey, "udp-is");
  EXPECT_EQ(s.Amazon_IDs->AdmobAppId, "amazon-admob");
  EXPECT_EQ(s.MEDKEY_Google, "");  // the exchange starts from empty records
  // An AdMob id did arrive for Amazon, but the getter has none to give on UDP.
  EXPECT_EQ(VTSettings::GetAdmobAppID(), "");
  // On UDP a banner list without the current platform leaves the asset's size and position alone.
  // On Google the same gap sets them to zero, as the next test shows.
  EXPECT_EQ(s.BannerSize, BannerSizes::BANNER);
  EXPECT_EQ(s.BannerPosition, 1);
  EXPECT_TRUE(s.EnableTimer);  // switched on by the Google element
  EXPECT_FLOAT_EQ(s.TimerValue, 20.0f);
  EXPECT_EQ(initialized, 1);
}

TEST_F(MediationIdsTest, ABannerListWithoutTheCurrentPlatformZeroesTheBanner) {
  server.Reply(kPath, Reply(R"({"Platform":"Apple","BannerSize":1,"BannerPosition":1,"AdTimer":12.5})", ""));
  ExchangeAndWait();
  const VTSettings& s = VTSettings::Instance();
  // The stored size becomes 0, which is not a valid size, and the getter turns it into SMART. The
  // position has no such correction and is read back as 0.
  EXPECT_EQ(static_cast<int>(s.BannerSize), 0);
  EXPECT_EQ(VTSettings::GetBannerSize(), BannerSizes::SMART);
  EXPECT_EQ(VTSettings::GetBannerPosition(), 0);
  // Apple's element is enough to switch the timer on, but its 12.5 is not taken: the value stays
  // at the asset's 20.
  EXPECT_TRUE(s.EnableTimer);
  EXPECT_FLOAT_EQ(s.TimerValue, 20.0f);
  // Identifiers the reply leaves out become empty; the Facebook id has no empty form.
  EXPECT_EQ(s.MEDKEY_Google, "");
  EXPECT_EQ(s.Facebook_AppID, "asset-fb");
}

// applied and initialized are separate because there are three outcomes: the reply is taken and
// the controller starts, the reply is refused and the controller starts with the asset's values,
// or the reply cannot be read and neither happens.
struct ReplyCase {
  const char* name;
  std::string body;
  int status;
  bool applied;       // the reply's keys were taken
  int initialized;    // the controller was started
  std::string line;   // the error line (empty: not checked)
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class MediationReplyTest : public MediationIdsTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(MediationReplyTest, ErrorsKeepTheAssetsValues) {
  const ReplyCase& c = GetParam();
  server.Reply(kPath, c.body, c.status);
  ExchangeAndWait();
  const VTSettings& s = VTSettings::Instance();
  // "reply-key" occurs only in the reply and "asset-google-key" only in the asset, so this one
  // value shows which source won.
  EXPECT_EQ(s.MEDKEY_Google, c.applied ? "reply-key" : "asset-google-key");
  EXPECT_EQ(s.BannerSize, c.applied ? BannerSizes::SMART : BannerSizes::BANNER);
  // The fetched hook runs only for a reply that was taken over, while initialized also counts
  // starts after a refusal.
  EXPECT_EQ(fetched, c.applied ? 1 : 0);
  EXPECT_EQ(initialized, c.initialized);
  auto lines = Brisko();
  if (!c.line.empty()) {
    ASSERT_EQ(lines.size(), 2u);
    // The first line is the announcement of the fetch; the outcome follows it.
    EXPECT_EQ(lines[1], c.line);
  }
  for (const auto& l : engine::Log::Captured()) {
    // The signature must not turn up in any captured line, whatever the outcome. The reply's key
    // must not either when the reply was not applied, even where the reply's text is echoed into
    // the log.
    EXPECT_EQ(l.text.find(kMediationIdsSignature), std::string::npos) << l.text;
    if (!c.applied) {
      EXPECT_EQ(l.text.find("reply-key"), std::string::npos) << l.text;
    }
  }
}

// A complete reply that would be applied as it stands. Cases reuse it to show that a leading
// "Invalid" line or a status of 500 is enough to refuse it.
const std::string kGood = Reply(R"({"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":25})",
                                Id("Google", "ISKey", "reply-key"));

// A refusal in words or by status still starts the controller; a reply with a missing line, broken
// JSON or a number out of range does not. 1e300 is beyond a float's limit of about 3.4e38, and
// 4294967296 is 2^32, one more than 32 bits can hold. In these two cases the valid key beside the
// bad number is not taken either. "failed-over" shows that the error word is matched with its
// capital letter.
INSTANTIATE_TEST_SUITE_P(
    Replies, MediationReplyTest,
    testing::Values(
        ReplyCase{"InvalidWithTwoLines", "Invalid\n" + kGood, 200, false, 1,
                  "Brisko: Invalid\n" + Reply(R"({"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":25})",
                                              Id("Google", "ISKey", "[key hidden]"))},
        ReplyCase{"Failed", "Signature Failed", 200, false, 1, "Brisko: Signature Failed"},
        ReplyCase{"LowerCaseFailedIsNoError",
                  Reply(R"({"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":25})",
                        Id("Google", "ISKey", "reply-key") + "," + Id("Google", "FBAppId", "failed-over")),
                  200, true, 1, ""},
        ReplyCase{"NoData", "No Data", 200, false, 1,
                  "Brisko: Mediation data is not available on the server for this project!"},
        ReplyCase{"ServerError", kGood, 500, false, 1, ""},
        ReplyCase{"OneLine", R"({"Data":[]})", 200, false, 0, ""},
        ReplyCase{"SecondLineNotJson", "{\"Data\":[]}\nreply-key", 200, false, 0, ""},
        ReplyCase{"TimerBeyondFloat",
                  Reply(R"({"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":1e300})",
                        Id("Google", "ISKey", "reply-key")),
                  200, false, 0, ""},
        ReplyCase{"SizeBeyondInteger",
                  Reply(R"({"Platform":"Google","BannerSize":4294967296,"BannerPosition":2,"AdTimer":1})",
                        Id("Google", "ISKey", "reply-key")),
                  200, false, 0, ""}),
    [](const testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

TEST_F(MediationIdsTest, TheSignatureIsNotSentInClearTextToAnotherHost) {
  lud["ServerBaseURL"] = "http://ads.example.com";
  // Exchange is used without waiting for a request, because none may arrive. The frames that
  // follow give the coroutine time to reach its refusal.
  Exchange();
  Frames(3);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(Errors(), std::vector<std::string>{"VTSettings: not sending the project signature to "
                                               "http://ads.example.com/vt/fetchServerAdIds.php (only https, or "
                                               "http to the loopback host)"});
  // Refusing to send does not block the game: the controller is still started, with the keys from
  // the asset.
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(VTSettings::GetMediationKey_Google(), "asset-google-key");
}

// ---- the asset's own operations ------------------------------------------------------

// Only the test's own resources: the shipped settings would hide the defaults.
class VTSettingsTest : public testing_support::WorldTest {
 protected:
  // Done in the constructor, so the roots are changed before a test body first asks for the
  // settings.
  VTSettingsTest() { engine::Application::SetAssetRoots({assets.path()}); }
};

TEST_F(VTSettingsTest, MissingResourceGivesTheDefaults) {
  const VTSettings& s = VTSettings::Instance();
  EXPECT_FALSE(s.EnablePlugin);
  // UserSignature is an optional, so this checks that it was never set, which is not the same as
  // being empty.
  EXPECT_FALSE(s.UserSignature);
  EXPECT_TRUE(s.EnableTimer);
  EXPECT_FLOAT_EQ(s.TimerValue, 20.0f);
  EXPECT_EQ(s.BannerSize, BannerSizes::SMART);
  EXPECT_EQ(s.BannerPosition, 2);
  EXPECT_FALSE(s.enableIconAd || s.enableBannerAd);
  EXPECT_TRUE(s.enableInterstitialAd && s.enableIntersitialVideoAd && s.enableVideoAd && s.enableNativeAd &&
              s.enableNativeVideoAd);
  EXPECT_FALSE(s.Logs || s.Validation);
  EXPECT_EQ(s.banner_Google.BannerSize, 0);
  // No mediation key is set at this point; a later test gets true once the three keys are filled.
  EXPECT_FALSE(VTSettings::Instance().CanSyncMediationKey());
}

TEST_F(VTSettingsTest, AdmobIdAndBannerSizeFollowThePlatform) {
  VTSettings& s = VTSettings::Instance();
  s.AdmobIDs_Google = TolvarInteractive::Vantrel::AdMobIDs("g");
  // Set to a text that must never come back: on Amazon the getter returns Google's id, and on UDP
  // it returns an empty one.
  s.AdmobIDs_Amazon = TolvarInteractive::Vantrel::AdMobIDs("never");
  s.AdmobIDs_Apple = TolvarInteractive::Vantrel::AdMobIDs("a");
  const std::pair<Platforms, const char*> cases[] = {
      {Platforms::Google, "g"}, {Platforms::Amazon, "g"}, {Platforms::Apple, "a"}, {Platforms::UDP, ""}};
  for (auto [platform, id] : cases) {
    VTSettings::SetPlatform(platform);
    EXPECT_EQ(VTSettings::GetAdmobAppID(), id) << engine::ToName(platform);
  }
  // Sizes 1 to 4 pass through unchanged; 0, 5 and -1 stand for values outside the range and are
  // read as 4.
  for (int size : {1, 2, 3, 4, 0, 5, -1}) {
    s.BannerSize = static_cast<BannerSizes>(size);
    EXPECT_EQ(static_cast<int>(VTSettings::GetBannerSize()), size >= 1 && size <= 4 ? size : 4) << size;
  }
}

TEST_F(VTSettingsTest, BuildTimeParametersAndMediationKeys) {
  VTSettings& s = VTSettings::Instance();
  VTSettings::SetBuildTimeParameters("sig", Brands::Domvel, Platforms::Apple, "testing");
  EXPECT_TRUE(s.Logs && s.Validation);
  EXPECT_EQ(s.UserSignature, "sig");
  EXPECT_EQ(s.Brand, Brands::Domvel);
  EXPECT_EQ(s.Platform, Platforms::Apple);
  // The flags are already on, so this shows that an unknown word does not switch them off, whereas
  // "production" below does.
  VTSettings::SetBuildTimeParameters("sig", Brands::Domvel, Platforms::Apple, "Testing");  // not the word
  EXPECT_TRUE(s.Logs && s.Validation);
  VTSettings::SetBuildTimeParameters("sig", Brands::Domvel, Platforms::Apple, "production");
  EXPECT_FALSE(s.Logs || s.Validation);

  // Platform names are matched exactly: "k-lower" comes last and would replace "k-google" if case
  // were ignored. "k-amazon" follows "k-udp", so Amazon's slot ends with its own key.
  VTSettings::OverrideMediationKeys({{"k-google", "Google"}, {"k-udp", "UDP"}, {"k-apple", "Apple"},
                                     {"k-amazon", "Amazon"}, {"k-lower", "google"}});
  EXPECT_EQ(s.MEDKEY_Google, "k-google");
  EXPECT_EQ(s.MEDKEY_Apple, "k-apple");
  EXPECT_EQ(s.MEDKEY_Amazon, "k-amazon");
  EXPECT_TRUE(s.CanSyncMediationKey());
}

// The signature is optional so that a missing one and an empty one can be told apart; they give
// different messages.
struct CheckCase {
  const char* name;
  std::optional<std::string> signature;
  Brands brand;
  const char* identifier;
  bool signatureOk;
  const char* signatureMessage;
  bool brandOk;
  const char* brandMessage;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class VTEditorChecksTest : public VTSettingsTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(VTEditorChecksTest, SignatureAndBrandChecksReadTheAsset) {
  const CheckCase& c = GetParam();
  // The application configuration is shared beyond this test, so it is saved here and put back at
  // the end. The checks in between are EXPECTs, which do not return early, so the restoring line
  // is reached after a failed one too.
  engine::ApplicationConfig saved = engine::Application::config();
  engine::ApplicationConfig cfg = saved;
  cfg.identifier = c.identifier;
  engine::Application::Configure(cfg);
  VTSettings& s = VTSettings::Instance();
  s.UserSignature = c.signature;
  s.Brand = c.brand;
  std::string message;
  // The argument is not what is checked.
  EXPECT_EQ(s.ValidateSignature(std::string(40, 'x'), message), c.signatureOk);
  EXPECT_EQ(message, c.signatureMessage);
  // Keeps the signature check's text from being mistaken for the brand check's message.
  message.clear();
  // Strevon is passed in every case, but the result follows the asset's brand: a Liskar asset
  // passes with a Liskar identifier.
  EXPECT_EQ(s.ValidateBrand(Brands::Strevon, message), c.brandOk);
  EXPECT_EQ(message, c.brandMessage);
  s.error.clear();
  EXPECT_EQ(s.CanGetIDs(), c.signatureOk && c.brandOk);
  // CanGetIDs reports only a brand problem through error. With a signature that is too short it
  // returns false and error stays empty, although ValidateSignature has a message for that case.
  EXPECT_EQ(s.error, c.signatureOk && !c.brandOk ? c.brandMessage : "");
  engine::Application::Configure(saved);
}

// A length the check accepts. The cases put the upper limit at 55, with 56 refused, while 34 is
// too short.
const std::string k40(40, 's');
// Compared character for character, so a change to the message in the settings code must be
// repeated here.
const char* kBrandMessage = "Please choose corret Brand for this project !";

// Strevon and Liskar each accept two names in the identifier, and the match is case-sensitive. An
// empty identifier or a brand outside the enum also fails, but without a message.
INSTANTIATE_TEST_SUITE_P(
    Checks, VTEditorChecksTest,
    testing::Values(
        CheckCase{"NoSignature", std::nullopt, Brands::Strevon, "com.strevon.game", false,
                  "Please provide your user signature !", true, ""},
        CheckCase{"EmptySignature", std::string(), Brands::Strevon, "com.strevon.game", false,
                  "Please provide a valid user signature !", true, ""},
        CheckCase{"Short", std::string(34, 's'), Brands::Strevon, "com.strevon.game", false,
                  "Please provide a valid user signature !", true, ""},
        CheckCase{"Longest", std::string(55, 's'), Brands::Liskar, "com.liskar.game", true, "", true, ""},
        CheckCase{"TooLong", std::string(56, 's'), Brands::Liskar, "com.liskar.game", false,
                  "Please provide a valid user signature !", true, ""},
        CheckCase{"SecondStrevonName", k40, Brands::Strevon, "com.pemvaro.game", true, "", true, ""},
        CheckCase{"SecondLiskarName", k40, Brands::Liskar, "com.drossilk.game", true, "", true, ""},
        CheckCase{"OtherBrandsName", k40, Brands::Domvel, "com.drossilk.game", true, "", false, kBrandMessage},
        CheckCase{"NameInCapitals", k40, Brands::Quarrin, "com.Quarrin.game", true, "", false, kBrandMessage},
        CheckCase{"NoIdentifier", k40, Brands::Strevon, "", true, "", false, ""},
        CheckCase{"BrandOutsideTheFour", k40, static_cast<Brands>(9), "com.strevon.game", true, "", false, ""}),
    [](const testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

}  // namespace
