/*
 * Checks how command lines become app::Options: which values each option takes, the exact error
 * text for those it refuses, and what an option left out means. The tests go through Parse, which
 * builds an argv and calls app::ParseOptions. Two groups also need a world. The scene option is
 * parsed first and then checked against the existing scenes by app::CheckOptions, and the server
 * option takes effect only through app::ApplyServerOption, which changes settings shared by the
 * whole process and so has to be undone afterwards.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "core/LUDSettings.h"
#include "engine/WorldFixture.h"

namespace {

// Takes the arguments by value so that the program name can go in front and the parser gets
// writable characters. The argv pointers point into these strings, so args must not change once
// they are collected, and they are good only until this returns.
bool Parse(std::vector<std::string> args, app::Options& o, std::string& error) {
  args.insert(args.begin(), "trooper");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

// One text for --seconds. The seconds field is compared only when ok is true; in the refused cases
// its 0 is a filler.
struct SecondsCase {
  const char* text;
  bool ok;
  double seconds;
};
// GoogleTest finds this by argument type and uses it in failure messages. The quotes make the
// empty text and the leading space in " 12" visible.
void PrintTo(const SecondsCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SecondsTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsTest, OnlyFiniteNonNegativeNumbers) {
  app::Options o;
  std::string error;
  EXPECT_EQ(Parse({"--seconds", GetParam().text}, o, error), GetParam().ok);
  if (GetParam().ok) {
    // Stops here if no value was stored, because the next line dereferences it.
    ASSERT_TRUE(o.seconds);
    EXPECT_DOUBLE_EQ(*o.seconds, GetParam().seconds);
  } else {
    EXPECT_EQ(error, "--seconds needs a finite, non-negative number of seconds");
  }
}

// Several of the refused texts would get through a plain strtod: it skips the space in " 12",
// stops at the s of "12s", reads "0x10" as 16 and accepts nan and inf. "1e400" looks like an
// ordinary number but is beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Options, SecondsTest,
    testing::Values(SecondsCase{"12", true, 12}, SecondsCase{"0.5", true, 0.5}, SecondsCase{"0", true, 0},
                    SecondsCase{"1e2", true, 100}, SecondsCase{"nan", false, 0}, SecondsCase{"NaN", false, 0},
                    SecondsCase{"inf", false, 0}, SecondsCase{"-inf", false, 0}, SecondsCase{"infinity", false, 0},
                    SecondsCase{"1e400", false, 0}, SecondsCase{"-1", false, 0}, SecondsCase{"", false, 0},
                    SecondsCase{"12s", false, 0}, SecondsCase{" 12", false, 0}, SecondsCase{"0x10", false, 0}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so other characters become
      // underscores: " 12", at index 13, gives "Case13__12". The index keeps names apart when the
      // texts come out alike or empty.
      std::string name;
      for (char c : std::string(info.param.text)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return "Case" + std::to_string(info.index) + "_" + name;
    });

// Zero means that no level was given, so it cannot be asked for either. There is an upper bound
// too: 100000 is refused with the same message.
TEST(Options, LevelIsAWholeNumberFromOne) {
  app::Options o;
  std::string error;
  EXPECT_EQ(o.level, 0);  // not given: the session starts as usual
  ASSERT_TRUE(Parse({"--level", "7"}, o, error)) << error;
  EXPECT_EQ(o.level, 7);
  for (const char* bad : {"0", "-2", "two", "1.5", "100000"}) {
    app::Options other;
    EXPECT_FALSE(Parse({"--level", bad}, other, error)) << bad;
    EXPECT_EQ(error, "--level needs a level number from 1") << bad;
  }
  // The option as the last argument, with no value after it, is an error as well.
  EXPECT_FALSE(Parse({"--level"}, o, error));
}

TEST(Options, PlaytestTakesANumberOfBeginners) {
  app::Options o;
  std::string error;
  EXPECT_EQ(o.playtest, 0);  // not given: the game plays
  ASSERT_TRUE(Parse({"--playtest", "50"}, o, error)) << error;
  EXPECT_EQ(o.playtest, 50);
  // 1001 is the first number past the top of the range, and 0 is kept for "not given".
  for (const char* bad : {"0", "-3", "fifty", "2.5", "1001"}) {
    app::Options other;
    EXPECT_FALSE(Parse({"--playtest", bad}, other, error)) << bad;
    EXPECT_EQ(error, "--playtest needs a number of beginners, 1 to 1000") << bad;
  }
}

// Unlike for the level and the playtest, 0 is a real choice here, so the loop starts from it.
TEST(ThemeOption, OnlyTheFourThemes) {
  for (int n = 0; n <= 3; ++n) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--theme", std::to_string(n)}, o, error)) << error;
    EXPECT_EQ(o.theme, n);
  }
  for (const char* bad : {"4", "-1", "one", "", "1.5"}) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(Parse({"--theme", bad}, o, error)) << bad;
    EXPECT_EQ(error, "--theme needs a theme number from 0 to 3") << bad;
    // A refused value must not leave a theme behind in the options.
    EXPECT_FALSE(o.theme) << bad;
  }
}

class SceneOptionTest : public testing_support::WorldTest {};

TEST_F(SceneOptionTest, AFirstSceneThatDoesNotExistIsAUsageErrorListingTheScenes) {
  WriteScene("Yard", R"({ "objects": [] })");
  app::Options o;
  std::string error;
  // Parsing accepts any scene name; whether the scene exists is found out only by CheckOptions.
  ASSERT_TRUE(Parse({"--scene", "Nowhere"}, o, error)) << error;
  EXPECT_FALSE(app::CheckOptions(o, error));
  // rfind with position 0 can match only at the start, so this tests the beginning of the message
  // and leaves the list of scenes open.
  EXPECT_EQ(error.rfind("--scene: there is no scene 'Nowhere'; the scenes are: ", 0), 0u) << error;
  EXPECT_NE(error.find("Yard"), std::string::npos) << error;
  EXPECT_NE(error.find("GamePlay"), std::string::npos) << error;  // the shipped ones too

  ASSERT_TRUE(Parse({"--scene", "Yard"}, o, error));
  EXPECT_TRUE(app::CheckOptions(o, error));
  // Not named on the command line: the game's own first scene is loaded (or logged) as usual.
  EXPECT_TRUE(app::CheckOptions(app::Options{}, error));
}

}  // namespace

namespace {

class ServerOptionTest : public testing_support::WorldTest {};

TEST_F(ServerOptionTest, TheServerAddressOverridesBothSettingsForTheRun) {
  using TolvarInteractive::Ludora::Settings::LUDSettings;
  // The suite's own address steps aside for this test, and comes back after it.
  struct KeepOverride {
    // Both values are read before the test changes anything. The destructor puts them back even
    // when an ASSERT leaves the test early, so later tests still talk to the suite's server.
    std::string saved = LUDSettings::ServerOverride(), inPlaceOf = LUDSettings{}.ServerBaseURL;
    ~KeepOverride() { LUDSettings::SetServerOverride(saved, inPlaceOf); }
  } keep;
  LUDSettings::SetServerOverride("");
  LUDSettings::instance().reset();
  app::Options o;
  std::string error;
  app::ApplyServerOption(o);  // without the option: the shipped addresses (only read here)
  EXPECT_EQ(LUDSettings::GetServerBaseURL(), "http://127.0.0.1:8765");
  EXPECT_EQ(LUDSettings::GetProbeURL(), "http://127.0.0.1:8765/probe");

  // The trailing slash is deliberate: the base address keeps it as typed, yet the probe address
  // must have a single slash before "probe", just as with the shipped address that ends without
  // one.
  ASSERT_TRUE(Parse({"--server", "http://127.0.0.1:9100/"}, o, error)) << error;
  app::ApplyServerOption(o);
  EXPECT_EQ(LUDSettings::GetServerBaseURL(), "http://127.0.0.1:9100/");
  EXPECT_EQ(LUDSettings::GetProbeURL(), "http://127.0.0.1:9100/probe");
  MakeWorld();  // the settings read again (a reset) keep the run's server
  EXPECT_EQ(LUDSettings::GetServerBaseURL(), "http://127.0.0.1:9100/");

  // One address without a scheme and one with a scheme that is not accepted.
  for (const char* bad : {"127.0.0.1:9100", "ftp://127.0.0.1"}) {
    app::Options other;
    EXPECT_FALSE(Parse({"--server", bad}, other, error)) << bad;
    EXPECT_EQ(error, "--server needs an http:// or https:// address");
  }
  EXPECT_FALSE(Parse({"--server"}, o, error));
}

// Each name is tried in both directions, from the command line to the moment and back to its name.
TEST(Options, ScreenshotMomentsByNameAndOnlyWithAFile) {
  using app::ScreenshotMoment;
  struct Case {
    const char* name;
    ScreenshotMoment moment;
  };
  for (const Case& c : {Case{"menu", ScreenshotMoment::MainMenu}, Case{"flip", ScreenshotMoment::Flip},
                        Case{"level-complete", ScreenshotMoment::LevelComplete}, Case{"landing", ScreenshotMoment::Landing},
                        Case{"crash", ScreenshotMoment::Crash}, Case{"ring-green", ScreenshotMoment::RingGreen},
                        Case{"sag", ScreenshotMoment::Sag}, Case{"aim", ScreenshotMoment::Aim}}) {
    app::Options o;
    std::string error;
    // The moment comes before the file here, so the rule that one needs the other can be judged
    // only after all arguments have been read.
    ASSERT_TRUE(Parse({"--screenshot-at", c.name, "--screenshot", "out.png"}, o, error)) << c.name << ": " << error;
    EXPECT_EQ(o.screenshotAt, c.moment);
    EXPECT_EQ(app::ScreenshotMomentName(o.screenshotAt), c.name);
  }
  app::Options o;
  std::string error;
  EXPECT_EQ(o.screenshotAt, ScreenshotMoment::None);
  EXPECT_FALSE(Parse({"--screenshot-at", "menu"}, o, error));
  EXPECT_EQ(error, "--screenshot-at needs --screenshot FILE");
  app::Options other;
  // Names are case-sensitive: "Menu" is refused although "menu" is accepted.
  EXPECT_FALSE(Parse({"--screenshot", "out.png", "--screenshot-at", "Menu"}, other, error));
  EXPECT_EQ(error, "--screenshot-at needs one of menu, flip, level-complete, landing, crash, ring-green, sag, aim, reset-confirm, store, level-select, replay, ghost");
}

}  // namespace

namespace {

TEST(AdAuditOptions, TheAuditPlayerAndTheBannerUpTakeOnlyTheirValues) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--autoplay-fail-every", "3", "--banner-up", "top"}, o, error)) << error;
  // No separate autoplay option was passed: asking for failures switches the automatic player on
  // by itself.
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.autoplayFailEvery, 3);
  EXPECT_EQ(o.bannerUp, "top");
  for (const char* bad : {"0", "-1", "x", "101"}) {
    app::Options other;
    EXPECT_FALSE(Parse({"--autoplay-fail-every", bad}, other, error)) << bad;
  }
  app::Options other;
  EXPECT_FALSE(Parse({"--banner-up", "left"}, other, error));
  EXPECT_EQ(error, "--banner-up needs top or bottom");
}

}  // namespace
