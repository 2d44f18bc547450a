// The consent step before mediation, against the reference product server (which answers
// the region request, "inside" when started with --eea) and canned replies for the bad ones.
#include <gtest/gtest.h>

#include "core/DialogueTurn.h"
#include "native/Alerts.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/CannedServerFixture.h"
#include "core/LUDSettings.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "mediation/ConsentDialogue.h"
#include "mediation/VTSettings.h"
#include "mediation/VT_PrivacyConsent.h"
#include "mediation/Vantrel.h"
#include "autoplay/MenuAutoPlayer.h"
#include "native/Addresses.h"
#include "server/ServerFixture.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Brands;
using TolvarInteractive::Shared::Orientation;
using TolvarInteractive::Shared::SharedUtils;
using TolvarInteractive::Vantrel::ConsentDialogue;
using TolvarInteractive::Vantrel::EEARegionStatus;
using TolvarInteractive::Vantrel::Vantrel;
using TolvarInteractive::Vantrel::VT_PrivacyConsent;
using TolvarInteractive::Vantrel::VTSettings;
namespace Preferences = engine::Preferences;

namespace {

constexpr const char* kKey = "ConsentGiven";

// Two reference servers for the whole suite, one answering from inside the area.
class ConsentTest : public testing_support::ServerWorldTest {
 protected:
  static void SetUpTestSuite() {
    folder_ = new server_test::SeededFolder();
    inside_ = new server_test::ServerProcess(Args(true), folder_->dir().file("inside.log"));
    outside_ = new server_test::ServerProcess(Args(false), folder_->dir().file("outside.log"));
  }
  static void TearDownTestSuite() {
    delete inside_;
    delete outside_;
    delete folder_;
  }
  static std::vector<std::string> Args(bool eea) {
    auto args = folder_->ServeArgs();
    if (eea) args.push_back("--eea");
    return args;
  }
  static std::string Url(const server_test::ServerProcess* s) { return "http://127.0.0.1:" + std::to_string(s->port()); }

  void SetUp() override {
    ASSERT_EQ(folder_->seed().code, 0) << folder_->seed().output;
    ASSERT_NE(inside_->port(), 0);
    ASSERT_NE(outside_->port(), 0);
  }

  // A start of the game: the controller's object with the consent component, whose
  // region request goes to `regionServer`'s "/getconfig/pubvendors" (or to `regionUrl` when given).
  void Start(const std::string& regionServer, Orientation orientation = Orientation::Landscape,
             const std::string& regionUrl = "") {
    SharedUtils::EnableLogs() = true;
    SharedUtils::GameOrientation() = orientation;
    LUDSettings::Instance().ServerBaseURL = regionServer;
    VTSettings::Instance().RegionServiceURL = regionUrl;
    ui::UiSystem::Get().SetScreenSize(orientation == Orientation::Portrait ? engine::Vec2{720, 1280}
                                                                           : engine::Vec2{1280, 720});
    engine::GameObject* o = world->CreateObject("Vantrel");
    controller = o->AddComponent<Vantrel>();
    Vantrel::Instance() = controller;
    privacy = o->AddComponent<VT_PrivacyConsent>();
    Frame();
    privacy->InitializePrivacy();
  }
  // Runs frames until the region is known and the consent step has run.
  void Decide() { ASSERT_TRUE(PumpUntil([this] { return privacy->consentStepDone(); })); }
  void StartAndDecide(const std::string& regionServer, Orientation orientation = Orientation::Landscape) {
    Start(regionServer, orientation);
    Decide();
  }
  // As after a restart of the process: a new world over the same data folder.
  void Restart() {
    privacy = nullptr;
    controller = nullptr;
    MakeWorld();
  }
  bool DialogueShown() const {
    engine::GameObject* d = privacy->ConsentDialogue.get();
    return d && d->activeInHierarchy();
  }
  // A tap where the dialogue's button is drawn.
  void Tap(const std::string& button) {
    engine::GameObject* d = privacy->ConsentDialogue.get();
    ASSERT_NE(d, nullptr);
    engine::GameObject* b = d->Find("Box/" + button);
    ASSERT_NE(b, nullptr) << button;
    ui::UiSystem::Get().Layout();
    ui::UiSystem::Get().Tap(b->GetComponent<ui::RectTransform>()->screenRect().center());
    Frame();
  }
  bool Logged(const std::string& line) const { return engine::Log::Contains("Brisko: " + line); }

  static server_test::SeededFolder* folder_;
  static server_test::ServerProcess* inside_;
  static server_test::ServerProcess* outside_;
  Vantrel* controller = nullptr;
  VT_PrivacyConsent* privacy = nullptr;
};

server_test::SeededFolder* ConsentTest::folder_ = nullptr;
server_test::ServerProcess* ConsentTest::inside_ = nullptr;
server_test::ServerProcess* ConsentTest::outside_ = nullptr;

// ---- inside the area: the dialogue and its two answers, in both orientations ----------

struct Answer {
  Orientation orientation;
  const char* button;
  int stored;    // "ConsentGiven" afterwards
  bool consent;  // the controller's ConsentGiven afterwards
};
void PrintTo(const Answer& a, std::ostream* os) { *os << a.button << " in " << engine::NameOrValue(a.orientation); }
std::string AnswerName(const testing::TestParamInfo<Answer>& info) {
  return std::string(info.param.button) + "In" + std::string(engine::ToName(info.param.orientation));
}

class ConsentAnswerTest : public ConsentTest, public testing::WithParamInterface<Answer> {};

TEST_P(ConsentAnswerTest, FirstStartInsideTheAreaAsksAndTheAnswerIsKept) {
  const Answer& a = GetParam();
  ASSERT_FALSE(Preferences::HasKey(kKey));
  StartAndDecide(Url(inside_), a.orientation);
  EXPECT_TRUE(Logged("Region Status : InEEA"));
  EXPECT_EQ(Preferences::GetInt(kKey), 2);
  ASSERT_TRUE(DialogueShown());
  EXPECT_EQ(privacy->ConsentDialogue->name(), "Consent-Dialogue (" + std::string(engine::ToName(a.orientation)) + ")");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);

  Tap(a.button);
  EXPECT_FALSE(DialogueShown());
  EXPECT_NE(privacy->ConsentDialogue.get(), nullptr);  // kept, hidden, for the main menu
  EXPECT_EQ(Preferences::GetInt(kKey), a.stored);
  EXPECT_EQ(controller->ConsentGiven, a.consent);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  // The next start asks again only when the answer was not an acceptance.
  Restart();
  StartAndDecide(Url(inside_), a.orientation);
  EXPECT_EQ(DialogueShown(), !a.consent);
  EXPECT_EQ(controller->ConsentGiven, a.consent && !DialogueShown());
}

INSTANTIATE_TEST_SUITE_P(Dialogue, ConsentAnswerTest,
                         testing::Values(Answer{Orientation::Landscape, "AcceptButton", 1, true},
                                         Answer{Orientation::Landscape, "CloseButton", 2, false},
                                         Answer{Orientation::Portrait, "AcceptButton", 1, true},
                                         Answer{Orientation::Portrait, "CloseButton", 2, false}),
                         AnswerName);

// ---- outside the area, and every reply that cannot tell the region ----------------------

TEST_F(ConsentTest, OutsideTheAreaConsentIsTakenWithoutAsking) {
  StartAndDecide(Url(outside_));
  EXPECT_TRUE(Logged("Region Status : NotInEEA"));
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  EXPECT_FALSE(DialogueShown());
  EXPECT_TRUE(controller->ConsentGiven);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

struct BadRegion {
  const char* name;
  const char* body;
  int status;
  const char* line;  // the log line that says why (after "Brisko: Region Status : ")
};
void PrintTo(const BadRegion& b, std::ostream* os) { *os << b.name; }

class BadRegionTest : public ConsentTest, public testing::WithParamInterface<BadRegion> {};

TEST_P(BadRegionTest, ConsentIsTakenAsGivenAndMediationGoesOn) {
  const BadRegion& b = GetParam();
  server.Reply("/geo", b.body, b.status);
  // The designers' address wins over the product server's.
  Start(Url(inside_), Orientation::Landscape, server.url() + "/geo");
  Decide();
  EXPECT_EQ(server.paths(), std::vector<std::string>{"/geo"});
  EXPECT_EQ(privacy->Region, EEARegionStatus::Unknown);
  EXPECT_TRUE(Logged(std::string("Region Status : ") + b.line)) << b.line;
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  EXPECT_FALSE(DialogueShown());
  EXPECT_TRUE(controller->ConsentGiven);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BadRegionTest,
    testing::Values(
        BadRegion{"NotJson", "<html>blocked</html>", 200,
                  "the reply is not JSON (20 bytes); the region is taken as unknown"},
        BadRegion{"NotAnObject", "[true]", 200, "the reply is not a JSON object; the region is taken as unknown"},
        BadRegion{"MemberMissing", R"({"eea": true})", 200,
                  "the reply has no \"is_request_in_eea_or_unknown\"; the region is taken as unknown"},
        BadRegion{"MemberOfWrongType", R"({"is_request_in_eea_or_unknown": "true"})", 200,
                  "\"is_request_in_eea_or_unknown\" is not true or false; the region is taken as unknown"},
        BadRegion{"EmptyReply", "", 200, "Unknown"},
        BadRegion{"HttpError", R"({"is_request_in_eea_or_unknown": true})", 503,
                  "Validate EEA region status via Google service error: HTTP/1.1 503 Service Unavailable"}),
    [](const testing::TestParamInfo<BadRegion>& info) { return std::string(info.param.name); });

// The error line carries the request's own text after the fixed words.
TEST_F(ConsentTest, RequestErrorOnceMeansNoDialogueInsideTheAreaLater) {
  Start(Url(inside_), Orientation::Landscape, "http://127.0.0.1:1/region");  // nothing listens there
  Decide();
  bool errorLine = false;
  for (const auto& l : Lines(engine::LogLevel::Info))
    errorLine |= l.rfind("Brisko: Region Status : Validate EEA region status via Google service error: ", 0) == 0 &&
                 l.size() > 80;
  EXPECT_TRUE(errorLine);
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  EXPECT_TRUE(controller->ConsentGiven);

  Restart();
  StartAndDecide(Url(inside_));
  EXPECT_EQ(privacy->Region, EEARegionStatus::InEEA);
  EXPECT_FALSE(DialogueShown());
  EXPECT_TRUE(controller->ConsentGiven);
}

// ---- the stored answer -----------------------------------------------------------------

struct StoredValue {
  const char* name;
  const char* prefs;  // the preferences file as a damaged or hand-edited one holds it
};
void PrintTo(const StoredValue& s, std::ostream* os) { *os << s.name; }

class StoredValueTest : public ConsentTest, public testing::WithParamInterface<StoredValue> {};

TEST_P(StoredValueTest, AStoredValueThatIsNotAnIntegerIsNoConsent) {
  data.Write("prefs.json", GetParam().prefs);
  Restart();
  StartAndDecide(Url(inside_));
  EXPECT_TRUE(Preferences::HasKey(kKey));  // not replaced by "not decided"
  EXPECT_FALSE(DialogueShown());          // only a stored 2 brings the dialogue
  EXPECT_FALSE(controller->ConsentGiven);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, StoredValueTest,
    testing::Values(StoredValue{"Text", R"({"strings": {"ConsentGiven": "1"}})"},
                    StoredValue{"Fraction", R"({"ints": {"ConsentGiven": 1.5}})"},
                    StoredValue{"Float", R"({"floats": {"ConsentGiven": 1.0}})"},
                    StoredValue{"WrapsToOne", R"({"ints": {"ConsentGiven": 4294967297}})"}),
    [](const testing::TestParamInfo<StoredValue>& info) { return std::string(info.param.name); });

// ---- shown again from the main menu, and before the step --------------------------------

TEST_F(ConsentTest, ShownAgainLaterAcceptingChangesTheAnswerAndHidingRestoresTimeScaleOne) {
  StartAndDecide(Url(inside_));
  Tap("CloseButton");
  ASSERT_FALSE(controller->ConsentGiven);
  engine::Time::SetTimeScale(0.25f);  // whatever the game had
  privacy->ShowConsent();
  EXPECT_TRUE(DialogueShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  Tap("AcceptButton");
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  EXPECT_TRUE(controller->ConsentGiven);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ConsentTest, BeforeTheRegionIsKnownShowAndHideWaitForTheStep) {
  Start(Url(inside_));
  engine::Time::SetTimeScale(0.5f);
  privacy->ShowConsent();
  privacy->HideConsent();
  EXPECT_EQ(privacy->ConsentDialogue.get(), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(controller->ConsentGiven);
  Decide();
  EXPECT_TRUE(DialogueShown());  // the step itself asks
}

// First-start dialogues never stack: an alert up when the region is known (the reminders
// question) keeps the consent dialogue back until it closes.
TEST_F(ConsentTest, TheDialogueWaitsForAnAlertOnScreenToClose) {
  native::Alerts::Show({"Stay in the game", "A question of its own", "Allow", nullptr, "Not now"});
  StartAndDecide(Url(inside_));
  Frames(3);
  EXPECT_FALSE(DialogueShown());
  EXPECT_TRUE(privacy->waitingForTurn());
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Cancel));
  Frame();
  EXPECT_TRUE(DialogueShown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.001f);
  // While it is open, the other dialogues wait for it in turn.
  EXPECT_TRUE(TolvarInteractive::Shared::DialogueTurn::MustWait());
  Tap("AcceptButton");
  EXPECT_FALSE(TolvarInteractive::Shared::DialogueTurn::MustWait());
}

// A missing template leaves nothing to ask with: the game goes on without consent.
TEST_F(ConsentTest, WithoutADialogueTemplateTheGameGoesOnWithoutConsent) {
  StartAndDecide(Url(inside_), static_cast<Orientation>(7));
  EXPECT_EQ(privacy->ConsentDialogue.get(), nullptr);
  EXPECT_EQ(Preferences::GetInt(kKey), 2);
  EXPECT_FALSE(controller->ConsentGiven);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// ---- the brands' pages ------------------------------------------------------------------

TEST_F(ConsentTest, LinkButtonsOpenTheBrandsOwnPages) {
  std::vector<std::string> opened;
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  StartAndDecide(Url(inside_));
  std::vector<std::string> seen;
  for (Brands brand : {Brands::Strevon, Brands::Liskar, Brands::Domvel, Brands::Quarrin}) {
    VTSettings::SetBrand(brand);
    opened.clear();
    Tap("PrivacyButton");
    Tap("TermsButton");
    ASSERT_EQ(opened.size(), 2u) << engine::ToName(brand);
    EXPECT_EQ(opened[0], ConsentDialogue::PrivacyURL(brand));
    EXPECT_EQ(opened[1], ConsentDialogue::TermsURL(brand));
    seen.insert(seen.end(), opened.begin(), opened.end());
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());  // eight different pages
  VTSettings::SetBrand(static_cast<Brands>(9));
  opened.clear();
  Tap("PrivacyButton");
  Tap("TermsButton");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(DialogueShown());  // the links leave the dialogue up
}

}  // namespace

namespace {

// Scripted runs still play: the scripted player reads the dialogue, then accepts it.
TEST_F(ConsentTest, TheScriptedPlayerAcceptsTheDialogue) {
  MenuAutoPlayer::Install();
  SharedUtils::EnableLogs() = true;
  ui::UiSystem::Get().SetScreenSize({1280, 720});
  engine::GameObject* o = world->CreateObject("Vantrel");
  controller = o->AddComponent<Vantrel>();
  Vantrel::Instance() = controller;
  privacy = o->AddComponent<VT_PrivacyConsent>();
  Preferences::SetInt(kKey, 2);
  privacy->Region = EEARegionStatus::InEEA;  // as the region service answered
  privacy->InitializeConsent();
  ASSERT_TRUE(DialogueShown());
  RunFor(0.5);
  EXPECT_TRUE(DialogueShown());
  RunFor(0.5);
  EXPECT_FALSE(DialogueShown());
  EXPECT_TRUE(engine::Log::Contains("MenuAutoPlayer: accepted the consent dialogue"));
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  EXPECT_TRUE(controller->ConsentGiven);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
