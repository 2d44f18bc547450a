// The loading screen: the wait, the background load held back, the bar's fill, the one
// reveal behind the fader and the music towards the gameplay scene, with the indicator
// either the bar or the spinning icon. Target scenes are stand-ins of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/WorldFixture.h"
#include "fader/ScreenFader.h"
#include "gameplay/session/GameManager.h"
#include "menus/LUD_LoadingScreen.h"
#include "menus/SpinningIcon.h"
#include "sound/AudioSource.h"
#include "ui/Image.h"

using engine::Json;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::Scenes;
using TolvarInteractive::Shared::SoundType;
using LoadingTypes = LUD_LoadingScreen::LoadingTypes;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kFadeSpeed = 0.5f;

Json Widget(const std::string& name, Json components, Json children = Json::array()) {
  Json list = Json::array({{{"type", "RectTransform"}}});
  for (auto& c : components) list.push_back(c);
  return {{"name", name}, {"components", list}, {"children", children}};
}

Json Screen(float delay, LoadingTypes type) {
  Json screen = {{"type", "LUD_LoadingScreen"},
                 {"DelayTime", delay},
                 {"LoadingType", type == LoadingTypes::Icon ? "Icon" : "Bar"},
                 {"LoadingBar", "Canvas/Bar"},
                 {"LoadingIcon", "Canvas/Icon"},
                 {"LoadingBarFill", "Canvas/Bar/Fill"},
                 {"TipText", "Canvas/Tip"},
                 {"Tips", {"one", "two", "three"}}};
  Json fill = {{"type", "Image"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0.5}};
  Json canvas = {{"name", "Canvas"},
                 {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                 {"children",
                  {Widget("Bar", Json::array({{{"type", "Image"}}}), Json::array({Widget("Fill", Json::array({fill}))})),
                   Widget("Icon", {{{"type", "Image"}}, {{"type", "SpinningIcon"}}}),
                   Widget("Tip", Json::array({{{"type", "Text"}}}))}}};
  return {{"objects",
           {{{"name", "LoadingScreen"}, {"components", Json::array({screen})}}, canvas,
            {{"name", "SFXController"}, {"template", "Audio/SFXController"}}}}};
}

class LoadingScreenTest : public testing_support::WorldTest {
 protected:
  LoadingScreenTest() {
    WriteScene("GamePlay", R"({"objects": [{"name": "Arrived"}]})");
    WriteScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
  }

  // Opens the screen towards `target` with the menu music already going, as a menu leaves it.
  LUD_LoadingScreen* Open(Scenes target, float delay = 3, LoadingTypes type = LoadingTypes::Bar) {
    LUDSettings::Instance().FadeSpeed = kFadeSpeed;
    GameManager::Instance().NextSceneToLoad = target;
    WriteScene("Loading", Screen(delay, type).dump());
    world->LoadScene("Loading");
    Frame();
    if (LUD_SFXController* sfx = LUD_SFXController::Instance().get()) sfx->PlayMusicLoop(SoundType::MenusMusic);
    scenes.clear();
    opened = engine::Time::time();
    return engine::FindObjectOfType<LUD_LoadingScreen>();
  }
  // Runs frames until the scene changes; the game seconds that took (or -1 past `limit`).
  double RunUntilChanged(double limit = 20) {
    for (double t = 0; t < limit; t += kFrame) {
      Frame(kFrame);
      if (!scenes.empty()) return engine::Time::time() - opened;
    }
    return -1;
  }
  // Seconds the bar needs from 0.8 to 0.98 at five times the frame time per frame,
  // at the least: (0.2 -> 0.02 of the way left) at this frame rate.
  static double CloseInTime() { return std::ceil(std::log(0.1) / std::log(1 - 5 * kFrame)) * kFrame; }

  std::vector<std::string> scenes;
  double opened = 0;
};

struct TypeCase {
  const char* name;
  LoadingTypes type;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class LoadingTypeTest : public LoadingScreenTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(LoadingTypeTest, ShowsItsIndicatorAndStaysTheShortestTime) {
  LUD_LoadingScreen* s = Open(Scenes::GamePlay, 3, GetParam().type);
  ASSERT_NE(s, nullptr);
  const bool icon = GetParam().type == LoadingTypes::Icon;
  EXPECT_EQ(s->LoadingIcon->activeSelf(), icon);
  EXPECT_EQ(s->LoadingBar->activeSelf(), !icon);
  EXPECT_EQ(s->LoadingBarFill->fillAmount, 0.0f);  // whatever the designers left in it
  const std::string tip = s->TipText->text;
  EXPECT_TRUE(tip == "one" || tip == "two" || tip == "three") << tip;

  RunFor(3.0 - 2 * kFrame);
  EXPECT_EQ(s->Async, nullptr);  // nothing loads before DelayTime
  RunFor(3 * kFrame);
  ASSERT_NE(s->Async, nullptr);
  EXPECT_FALSE(s->Async->allowSceneActivation);

  double revealAt = -1;
  float fillBefore = 0;
  for (double t = 0; t < 10 && revealAt < 0; t += kFrame) {
    fillBefore = s->LoadingBarFill->fillAmount;
    Frame(kFrame);
    if (s->LevelLoadComplete) revealAt = engine::Time::time() - opened;
  }
  ASSERT_GT(revealAt, 0);
  EXPECT_LT(fillBefore, 0.98f);  // the reveal starts on the first frame that allows it
  EXPECT_GE(s->LoadingBarFill->fillAmount, 0.98f);
  EXPECT_GT(revealAt, 3.0 + CloseInTime());
  EXPECT_TRUE(scenes.empty());

  const double arrival = RunUntilChanged();
  EXPECT_EQ(scenes, std::vector<std::string>{"GamePlay"});
  // FadeSpeed + 0.2 game seconds after the reveal began, to the frame.
  EXPECT_NEAR(arrival - revealAt, kFadeSpeed + 0.2, 2 * kFrame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Indicator, LoadingTypeTest,
                         testing::Values(TypeCase{"Bar", LoadingTypes::Bar}, TypeCase{"Icon", LoadingTypes::Icon}),
                         [](const testing::TestParamInfo<TypeCase>& i) { return std::string(i.param.name); });

TEST_F(LoadingScreenTest, BarAndIconTakeTheSameTime) {
  double arrival[2];
  for (LoadingTypes type : {LoadingTypes::Bar, LoadingTypes::Icon}) {
    MakeWorld();
    world->activeSceneChanged.Add(engine::HandlerKey::Named(this, "scenes"),
                                  [this](engine::SceneInfo, engine::SceneInfo next) { scenes.push_back(next.name); });
    ASSERT_NE(Open(Scenes::GamePlay, 1, type), nullptr);
    arrival[static_cast<int>(type)] = RunUntilChanged();
  }
  EXPECT_GT(arrival[0], 0);
  EXPECT_NEAR(arrival[0], arrival[1], 1e-6);  // the same frame
}

TEST_F(LoadingScreenTest, SlowFrameFillingTheBarEarlyStillRevealsOnceTheLoadIsReady) {
  LUD_LoadingScreen* s = Open(Scenes::GamePlay, 0.5f);
  ASSERT_NE(s, nullptr);
  while (!s->Async) Frame(kFrame);
  ASSERT_LT(s->Async->progress(), 0.9f);
  // A bar near its end while the load still runs, then a frame slow enough to fill it.
  s->LoadingBarFill->fillAmount = 0.85f;
  Frame(0.5);
  EXPECT_EQ(s->LoadingBarFill->fillAmount, 1.0f);
  EXPECT_LT(s->Async->progress(), 0.9f);
  EXPECT_FALSE(s->LevelLoadComplete);
  Frame(kFrame);
  EXPECT_GE(s->Async->progress(), 0.9f);
  EXPECT_TRUE(s->LevelLoadComplete);  // the full bar is tested again on this frame
}

TEST_F(LoadingScreenTest, RevealHappensOnceAndTheFaderEndsClear) {
  LUD_LoadingScreen* s = Open(Scenes::GamePlay, 0.2f);
  ASSERT_NE(s, nullptr);
  while (!s->LevelLoadComplete) Frame(kFrame);
  fader::ScreenFader& fader = fader::ScreenFader::Get();
  // The whole wait behind the cover: only the one fade to black is queued, however
  // many frames keep passing the test.
  for (int i = 0; i < 25; ++i) {  // the fade itself lasts 30 frames
    EXPECT_EQ(fader.queuedSteps(), 1u) << i;
    Frame(kFrame);
  }
  ASSERT_GT(RunUntilChanged(), 0);
  RunFor(kFadeSpeed + 0.5);
  EXPECT_EQ(scenes, std::vector<std::string>{"GamePlay"});
  EXPECT_FALSE(fader.busy());
  EXPECT_EQ(fader.alpha(), 0.0f);
}

struct MusicCase {
  const char* name;
  Scenes target;
  bool gameplayMusic;
};
void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }

class LoadingMusicTest : public LoadingScreenTest, public testing::WithParamInterface<MusicCase> {};

TEST_P(LoadingMusicTest, MusicChangesOnlyTowardsTheGameplayScene) {
  const MusicCase& c = GetParam();
  ASSERT_NE(Open(c.target, 0.2f), nullptr);
  LUD_SFXController* sfx = LUD_SFXController::Instance().get();
  ASSERT_NE(sfx, nullptr);
  ASSERT_GT(RunUntilChanged(), 0);
  RunFor(1.5);  // both halves of a cross-fade (0.5 s each by default)
  EXPECT_EQ(sfx->BGAudioSource->clip(), c.gameplayMusic ? sfx->GamePlayMusic : sfx->MenusMusic);
  EXPECT_EQ(sfx->Initialized, !c.gameplayMusic);
}

INSTANTIATE_TEST_SUITE_P(Target, LoadingMusicTest,
                         testing::Values(MusicCase{"GamePlay", Scenes::GamePlay, true},
                                         MusicCase{"MainMenu", Scenes::MainMenu, false}),
                         [](const testing::TestParamInfo<MusicCase>& i) { return std::string(i.param.name); });

struct BadTargetCase {
  const char* name;
  Scenes target;
};
void PrintTo(const BadTargetCase& c, std::ostream* os) { *os << c.name; }

class LoadingBadTargetTest : public LoadingScreenTest, public testing::WithParamInterface<BadTargetCase> {};

TEST_P(LoadingBadTargetTest, TargetThatNamesNoSceneLeadsToTheMainMenu) {
  ASSERT_NE(Open(GetParam().target, 0.2f), nullptr);
  ASSERT_GT(RunUntilChanged(), 0);
  EXPECT_EQ(scenes, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::MainMenu);
  ASSERT_EQ(Errors().size(), 1u) << testing::PrintToString(Errors());
  EXPECT_NE(Errors()[0].find("main menu"), std::string::npos) << Errors()[0];
}

INSTANTIATE_TEST_SUITE_P(Target, LoadingBadTargetTest,
                         testing::Values(BadTargetCase{"ValueWithoutName", static_cast<Scenes>(42)},
                                         BadTargetCase{"ItselfLoopingForever", Scenes::LoadingScreen}),
                         [](const testing::TestParamInfo<BadTargetCase>& i) { return std::string(i.param.name); });

TEST_F(LoadingScreenTest, IconTurnsInRealTimeWhileTheGameIsSlowed) {
  LUD_LoadingScreen* s = Open(Scenes::GamePlay, 30, LoadingTypes::Icon);
  ASSERT_NE(s, nullptr);
  auto* icon = s->LoadingIcon->GetComponent<ui::Image>();
  const float speed = s->LoadingIcon->GetComponent<SpinningIcon>()->DegreesPerSecond;
  engine::Time::SetTimeScale(0.00001f);
  const float before = icon->rotation;
  RunFor(0.5);
  EXPECT_NEAR(std::fmod(icon->rotation - before + 360.0f, 360.0f), std::fmod(speed * 0.5f, 360.0f), 1.0f);
}

}  // namespace
