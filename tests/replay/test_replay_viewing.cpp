// A viewed replay: the frames paced by their recorded time, the last three seconds slowed
// and seen by the side camera, the course's keys idle until the viewing ends on the panel;
// a skipped viewing runs the rest unpaced.
#include <gtest/gtest.h>

#include "engine/WorldFixture.h"
#include "autoplay/AutoPlayer.h"
#include "gameplay/course/CourseButtons.h"
#include "autoplay/NovicePlayer.h"
#include "gameplay/replay/ReplayPanelButtons.h"
#include "gameplay/replay/ReplayPlayback.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/replay/ReplayViewing.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "input/VirtualInput.h"
#include "native/Alerts.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "render/Window.h"

namespace {

using replay::ReplayPlayback;
using replay::ReplayRecorder;
using replay::ReplayViewing;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::IsShown;
using TolvarInteractive::Shared::Scenes;

// Shared ground for the viewing tests: a scripted or novice player plays a level to its end, the
// recorder keeps that try, and a test then replays it and compares what it sees with the recorded
// data.
class ReplayViewingTest : public testing_support::WorldTest {
 protected:
  // Level 2 won by the scripted player, up to its level-complete panel; the recorder's try.
  const replay::Replay& WinToPanel() {
    // The keys, the recorder and the panel's button are in place before GamePlay loads, so the
    // recorder is there for the whole try.
    MakeWorld();
    course::BindCourseKeys();
    recorder = ReplayRecorder::Install();
    replay::ReplayPanelButtons::Install();
    GameManager::Instance().CurrentLevel = 2;
    GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    AutoPlayer* player = AutoPlayer::Install();
    // 60 * 120 = 7200 frames bound the wait, so a player that never wins fails the check below
    // instead of hanging the run.
    for (int frame = 0; frame < 60 * 120 && !PanelShown(); ++frame) Frame();
    // A gtest ASSERT needs a function returning void, so this one can only use EXPECT and carries
    // on after a miss.
    EXPECT_TRUE(PanelShown());
    // The scripted player's work is done; a person watches the replay.
    engine::Destroy(&player->gameObject());
    Frame();
    // The reference points into the recorder's own data; the tests copy it, so nothing recorded
    // later can change what they compare with.
    return *recorder->last();
  }
  // Looks the controller up on each call and answers false while there is none, so it can be
  // polled from the first frame on.
  bool PanelShown() const {
    const LUD_GameController* gc = GameManager::Instance().GC.get();
    return gc && IsShown(gc->Interface.LevelComplete);
  }
  // The scene's own cameras that are switched on.
  int SceneCamerasOn() const {
    int n = 0;
    // Cameras outside the active scene are left out, which is what lets a test expect 0 here while
    // the side camera is on.
    for (const render::Camera* c : engine::FindObjectsOfType<render::Camera>())
      n += c->enabled() && c->gameObject().scene() == &world->activeScene() ? 1 : 0;
    return n;
  }

  // Not owned; null until a test has set up its world.
  ReplayRecorder* recorder = nullptr;
};

TEST_F(ReplayViewingTest, TheReplayButtonPlaysTheTryAgainWithItsLastSecondsSlowedAndEndsOnThePanel) {
  const replay::Replay r = WinToPanel();
  const int camerasBefore = SceneCamerasOn();
  // With no camera on beforehand, finding 0 during the side view would prove nothing.
  ASSERT_GT(camerasBefore, 0);
  // The button sits on the panel; its tap starts the viewing.
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  ASSERT_TRUE(gc->Interface.LevelComplete.get()->Find("Box/Header/ReplayButton"));
  // Calls the button's action directly; no tap is simulated, so the check above covers only that
  // the button exists.
  ASSERT_TRUE(replay::ReplayPanelButtons::ReplayLastTry());
  ReplayPlayback* p = ReplayPlayback::Active();
  ASSERT_TRUE(p);
  // Index of the first slowed frame: those below it keep their recorded pace, those from it up to
  // the last are slowed.
  const std::uint32_t slowFrom = r.FrameBeforeEnd(ReplayPlayback::kSlowSeconds);
  ASSERT_GT(slowFrom, 0u) << "the try is longer than the window";

  int paced = 0, slowed = 0, sideFrames = 0, sideOutsideWindow = 0;
  // A person holds Space all along: it must not hold the jump the replay lets go of.
  input::VirtualInput::KeyDown("Space");
  // Becomes true once the jump button is seen up during the recorded frames, although Space is
  // down throughout.
  bool jumpLetGo = false;
  // No recorded frame has this index, so the first one played counts as new. It is also what
  // frame() - 1 wraps to when frame() is 0, so a pass before any frame has played is skipped.
  std::uint32_t lastRan = ~0u;
  // The 600 spare frames leave room for the viewing to get from its last recorded frame to over().
  for (int frame = 0; frame < static_cast<int>(r.frames()) + 600 && !p->over(); ++frame) {
    Frame();
    jumpLetGo = jumpLetGo || (!p->finished() && !input::VirtualInput::GetButton(course::kJumpButton));
    const std::uint32_t ran = p->frame() - 1;  // the recorded frame this one played
    const ReplayViewing* v = ReplayViewing::Find();
    if (v && v->sideCamera()) {
      ++sideFrames;
      EXPECT_EQ(SceneCamerasOn(), 0) << "the side camera shares the screen";
      // Once the replay has finished the side camera may stay on, so only a recorded frame before
      // the window counts against it.
      if (!p->finished() && ran < slowFrom) ++sideOutsideWindow;
    }
    if (ran == lastRan) continue;  // past the recorded frames
    lastRan = ran;
    const double recorded = r.frameTimes[ran];
    if (ran >= slowFrom) {
      // Dividing by the speed lengthens the frame: at a speed of 0.5, a recorded 0.016 s would
      // last 0.032 s.
      EXPECT_NEAR(p->PaceSeconds(), recorded / ReplayPlayback::kSlowSpeed, 1e-6) << ran;
      ++slowed;
    } else {
      EXPECT_NEAR(p->PaceSeconds(), recorded, 1e-6) << ran;
      ++paced;
    }
  }
  EXPECT_TRUE(p->over());
  EXPECT_TRUE(p->result().exact()) << p->result().divergence;
  // Each recorded frame must have been seen exactly once: of 1000 frames with slowFrom at 820, 180
  // are slowed and 820 paced.
  EXPECT_EQ(slowed, static_cast<int>(r.frames() - slowFrom));
  EXPECT_EQ(paced, static_cast<int>(slowFrom));
  // At least, not equal: frames after the last recorded one can still show the side camera but are
  // not counted as slowed.
  EXPECT_GE(sideFrames, slowed);
  EXPECT_EQ(sideOutsideWindow, 0);
  EXPECT_TRUE(jumpLetGo) << "the person's key held the replay's jump";
  input::VirtualInput::KeyUp("Space");
  // Back on the panel, with the scene's camera and the keys as before.
  EXPECT_TRUE(PanelShown());
  Frames(3);
  EXPECT_EQ(SceneCamerasOn(), camerasBefore);
  EXPECT_FALSE(GameManager::Instance().ReplayRun);
  // A course key must reach its button again now that the viewing is over.
  input::VirtualInput::KeyDown("Right");
  Frame();
  EXPECT_TRUE(input::VirtualInput::GetButton(course::kRotateFrontButton));
  input::VirtualInput::KeyUp("Right");
}

TEST_F(ReplayViewingTest, ASkippedViewingRunsTheRestUnpacedWithoutTheSideCamera) {
  const replay::Replay r = WinToPanel();
  ASSERT_TRUE(replay::ReplayPanelButtons::ReplayLastTry());
  ReplayPlayback* p = ReplayPlayback::Active();
  Frames(10);
  p->Skip();
  bool side = false;
  for (int frame = 0; frame < static_cast<int>(r.frames()) + 600 && !p->over(); ++frame) {
    Frame();
    // A pace of 0 must hold on each frame from the skip to the end, the last seconds included.
    EXPECT_EQ(p->PaceSeconds(), 0.0);
    side = side || ReplayViewing::Find()->sideCamera();
  }
  EXPECT_TRUE(p->over());
  EXPECT_FALSE(side);
  EXPECT_TRUE(PanelShown());
}

// The failed panel has the button too: a crash plays again, skipped to its end, and the
// failed panel is back over the replayed crash.
TEST_F(ReplayViewingTest, TheFailedPanelsReplayButtonPlaysTheCrashAndEndsOnThatPanel) {
  // The same setup order as WinToPanel, which cannot serve here because it waits for the
  // level-complete panel.
  MakeWorld();
  course::BindCourseKeys();
  recorder = ReplayRecorder::Install();
  replay::ReplayPanelButtons::Install();
  GameManager::Instance().CurrentLevel = 3;
  GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
  world->LoadScene("GamePlay");
  NovicePlayer* player = NovicePlayer::Install(3);
  auto failedShown = [] {
    const LUD_GameController* gc = GameManager::Instance().GC.get();
    return gc && IsShown(gc->Interface.LevelFailed);
  };
  for (int frame = 0; frame < 60 * 120 && !failedShown(); ++frame) Frame();
  ASSERT_TRUE(failedShown());
  engine::Destroy(&player->gameObject());
  Frame();
  ASSERT_TRUE(recorder->last());
  ASSERT_EQ(recorder->last()->outcome, replay::Outcome::Lost);
  const replay::Replay r = *recorder->last();
  ASSERT_TRUE(GameManager::Instance().GC.get()->Interface.LevelFailed.get()->Find("Box/Header/ReplayButton"));
  ASSERT_TRUE(replay::ReplayPanelButtons::ReplayLastTry());
  ReplayPlayback* p = ReplayPlayback::Active();
  ASSERT_TRUE(p);
  // Skipping drops the pacing, not the simulation: the recorded frames still run, so the result
  // below must still be exact.
  p->Skip();
  for (int frame = 0; frame < static_cast<int>(r.frames()) + 600 && !p->over(); ++frame) Frame();
  EXPECT_TRUE(p->over());
  EXPECT_TRUE(p->result().exact()) << p->result().divergence;
  EXPECT_TRUE(failedShown());
  EXPECT_FALSE(GameManager::Instance().ReplayRun);
}

TEST_F(ReplayViewingTest, SharingWithoutPicturesToReadSharesTheReplayFileAndSaysWhere) {
  const replay::Replay r = WinToPanel();
  // WinToPanel has already installed the buttons; this call is for the pointer.
  auto* buttons = replay::ReplayPanelButtons::Install();
  ASSERT_TRUE(buttons->ShareLastTry());
  EXPECT_FALSE(buttons->ShareLastTry()) << "a second share while one is under way";
  for (int frame = 0; frame < static_cast<int>(r.frames()) + 600 && buttons->sharing(); ++frame) Frame();
  EXPECT_FALSE(buttons->sharing());
  const native::AlertDialog* alert = native::Alerts::Current();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Replay saved");
  // The 2 is the level WinToPanel played.
  const std::string path = replay::ReplayPanelButtons::SharedReplayPath(2);
  EXPECT_NE(alert->message.find(path), std::string::npos) << alert->message;
  // The file may still be queued with the background writer; reading before the flush could miss
  // it.
  engine::BackgroundWriter::Flush();
  std::string error;
  const auto shared = replay::Decode(engine::Files::ReadAll(path, replay::kMaxBytes).value_or(""), error);
  ASSERT_TRUE(shared) << error;
  EXPECT_EQ(*shared, r);
  EXPECT_TRUE(PanelShown());
}

// The same share with a window: the video is drawn as the viewing plays and saved.
TEST(ReplayShareWindowed, TheViewingIsDrawnIntoAVideoAndTheAlertSaysWhere) {
  // Without a display the test is skipped, not failed.
  if (!render::Window::DisplayAvailable()) GTEST_SKIP() << "no display";
  testing_support::TempDir data;
  // Each frame advances this clock by 1/60 s however long drawing and encoding take. It is
  // declared before the world, which holds a pointer to it, and so outlives it.
  engine::ManualClock clock;
  engine::Log::StartCapture();
  engine::WorldConfig cfg;
  cfg.clock = &clock;
  cfg.headless = false;
  cfg.dataDir = data.path();
  auto world = std::make_unique<engine::World>(cfg);
  render::RenderConfig rc;
  rc.window.hidden = true;
  rc.window.vsync = false;
  rc.window.width = 320;  // a small picture: software drawing and encoding stay quick
  rc.window.height = 180;
  render::RenderSystem::Install(rc);
  course::BindCourseKeys();
  ReplayRecorder* recorder = ReplayRecorder::Install();
  auto* buttons = replay::ReplayPanelButtons::Install();
  GameManager::Instance().CurrentLevel = 1;
  GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
  world->LoadScene("GamePlay");
  AutoPlayer* player = AutoPlayer::Install();
  auto frame = [&] {
    clock.Advance(1.0 / 60);
    world->Tick();
  };
  // Waits for the recorder to have a finished try rather than for the panel, for at most 3600
  // frames, one minute of game time.
  for (int i = 0; i < 60 * 60 && !recorder->last(); ++i) frame();
  ASSERT_TRUE(recorder->last());
  engine::Destroy(&player->gameObject());
  frame();
  ASSERT_TRUE(buttons->ShareLastTry());
  for (int i = 0; i < static_cast<int>(recorder->last()->frames()) + 600 && buttons->sharing(); ++i) frame();
  const native::AlertDialog* alert = native::Alerts::Current();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Replay video saved") << alert->message;
  const auto head = engine::Files::ReadAll(replay::ReplayPanelButtons::SharedVideoPath(1), 1 << 30);
  ASSERT_TRUE(head);
  EXPECT_GT(head->size(), 1000u);
  // An MP4 opens with a box whose first four bytes are its size and the next four its type, hence
  // the offset of 4.
  EXPECT_EQ(head->substr(4, 4), "ftyp");
  // The world goes first, so that whatever it logs while shutting down still falls within the
  // capture.
  world.reset();
  engine::Log::StopCapture();
}

}  // namespace
