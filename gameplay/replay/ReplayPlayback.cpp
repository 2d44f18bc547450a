/*
 * Plays a recorded try in the real gameplay scene by feeding it the recorded inputs and frame
 * times, then compares the result with the recording. Play sets up the session and loads the
 * scene; SceneChanged restores the clock and moves the stage from Loading to Playing. In each
 * recorded frame FrameBegins sets the frame's time and buttons, ApplyPanelActions the panel
 * actions, FixedUpdate counts physics steps, and LateUpdate checks them and moves next_ on. Three
 * cursors walk the one event list, each at its own point in the frame. EndViewing undoes Play's
 * lasting changes.
 */
#include "gameplay/replay/ReplayPlayback.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseCamera.h"
#include "gameplay/replay/ReplayNames.h"
#include "gameplay/replay/StateHash.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelRun.h"
#include "gameplay/session/StorePowers.h"
#include "input/VirtualInput.h"

namespace replay {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::GameController::StorePowers;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

namespace {

// Marks the presses made here, so that ReleaseSource can let go of them together.
constexpr const char* kSource = "replay";
// The desktop keys of the course, let go of while a viewing plays (CourseButtons.cpp binds them).
constexpr const char* kCourseKeys[] = {"Space", "Left", "A", "Right", "D"};

// The world's playing viewing, if any.
struct ActivePlayback {
  engine::Ref<ReplayPlayback> ref;
};
// For use where a world exists. Active goes through FindState instead and gives null when there is
// no world or no playback.
engine::Ref<ReplayPlayback>& Current() { return engine::World::Get().State<ActivePlayback>().ref; }

// The player's panel actions happen in a frame's input phase, after the clock has been
// read: a system's PreUpdate is that phase.
class PlaybackInputPhase : public engine::System {
 public:
  // Stays with the world after a playback ends and does nothing while there is none.
  void PreUpdate() override {
    if (ReplayPlayback* p = Current().get()) p->ApplyPanelActions();
  }
};

// Also guards the index into kButtonNames, which has entries for inputs 0 to 2 only.
bool IsButton(Input i) { return static_cast<int>(i) < kButtonCount; }

}  // namespace

ReplayPlayback* ReplayPlayback::Active() {
  const engine::World* world = engine::World::Current();
  const ActivePlayback* held = world ? world->FindState<ActivePlayback>() : nullptr;
  return held ? held->ref.get() : nullptr;
}

// Gives null if a playback is still going. One that is over but not yet gone is destroyed and
// replaced.
ReplayPlayback* ReplayPlayback::Play(Replay r, Mode mode) {
  if (ReplayPlayback* existing = Active()) {
    if (existing->stage_ != Stage::Over) return nullptr;
    engine::Destroy(&existing->gameObject());
  }
  engine::World& world = engine::World::Get();
  world.GetOrAddSystem<PlaybackInputPhase>();
  engine::GameObject* o = engine::CreateObject("ReplayPlayback");
  engine::DontDestroyOnLoad(o);
  auto* p = o->AddComponent<ReplayPlayback>();
  p->replay_ = std::move(r);
  p->mode_ = mode;
  // Has to follow the move above: it reads the frame times from replay_, and `r` has been emptied.
  p->slowFrom_ = p->replay_.FrameBeforeEnd(kSlowSeconds);
  Current() = p;

  // The session record as the try found it.
  const TryStart& s = p->replay_.start;
  GameManager& gm = GameManager::Instance();
  gm.CurrentLevel = s.level;
  gm.CurrentPlayer = s.character;
  gm.BackGroundValue = s.theme;
  gm.ExtraSpawnCount = s.checkpoint;
  gm.FirstStartCheck = s.checkpointStart;
  gm.QuickRetryStart = s.quickRetry;
  gm.ContinueStart = s.continueStart;
  gm.CheckpointClock = s.checkpointClock;
  gm.ContinuesUsed = s.continuesUsed;
  // Decode does not limit this number, so a value outside the known scenes becomes LevelSelection
  // before the cast.
  gm.SessionStartScene = s.sessionStartScene >= 0 && s.sessionStartScene <= static_cast<int>(Scenes::GamePlay)
                             ? static_cast<Scenes>(s.sessionStartScene)
                             : Scenes::LevelSelection;
  gm.CurrentGameMode = GameMode::LevelMode;
  gm.ReplayRun = true;
  LevelRun& run = LevelRun::Current();
  // Cleared first, so that a figure the replay does not carry starts from its default and not from
  // the player's last run.
  run = LevelRun{};
  run.Level = s.runLevel;
  run.Falls = s.falls;
  run.Won = s.runWon;
  run.Flips = s.runFlips;
  run.Landings = s.runLandings;
  run.PerfectLandings = s.runPerfect;
  CourseCamera::CarryView(s.cameraKnown ? std::optional<engine::Vec3>(engine::Vec3{s.cameraX, s.cameraY, s.cameraZ})
                                        : std::nullopt);
  // Holds until EndViewing calls Release.
  StorePowers::Impose({s.powersLevel, s.shieldOwned, s.parachuteOwned, s.shieldUsed, s.parachuteUsed});
  // Keeps the player's own key presses out of the viewing. EndViewing binds the keys again under
  // the same condition.
  if (mode == Mode::View)
    for (const char* key : kCourseKeys) input::VirtualInput::UnbindKey(key);
  // Comes last, so the scene finds the whole session record in place when it starts.
  world.LoadScene(kGamePlayScene);
  return p;
}

// Takes nothing from replay_, which Play fills in only after AddComponent. Both handlers hold
// `this`, so OnDestroy must remove them under the same names.
void ReplayPlayback::Awake() {
  engine::World& world = engine::World::Get();
  world.frameBegins.Add(engine::HandlerKey::Named(this, "replay-frame"), [this] { FrameBegins(); });
  world.activeSceneChanged.Add(engine::HandlerKey::Named(this, "replay-scene"),
                               [this](engine::SceneInfo, engine::SceneInfo) { SceneChanged(); });
}

void ReplayPlayback::OnDestroy() {
  // Without a world there is nothing left to unhook or put back.
  if (!engine::World::Current()) return;
  engine::World& world = engine::World::Get();
  world.frameBegins.Remove(engine::HandlerKey::Named(this, "replay-frame"));
  world.activeSceneChanged.Remove(engine::HandlerKey::Named(this, "replay-scene"));
  input::VirtualInput::ReleaseSource(kSource);
  // Covers a playback destroyed midway. One that is already over is passed by, so its removal
  // cannot undo the session of the playback that took its place.
  if (stage_ != Stage::Over) EndViewing();
}

void ReplayPlayback::FrameBegins() {
  if (stage_ == Stage::Over) return;
  engine::World& world = engine::World::Get();
  if (stage_ == Stage::Loading) world.timeScale = replay_.clock.timeScale;
  // Past the recording, frames run on real time unless a steady tail was asked for.
  if (next_ >= replay_.frames()) {
    if (steadyTail_) world.OverrideNextFrameTime(1.0 / 60.0);
    return;
  }
  // next_ stands still while the scene loads, so the loading frames take the first recorded
  // frame's time and buttons.
  world.OverrideNextFrameTime(replay_.frameTimes[next_]);
  ApplyButtons(next_);
}

// Handles each event once. With Jump down at frame 3, a pause at 3 and Jump up at 9, the call for
// frame 3 presses Jump, passes over the pause and stops before 9.
void ReplayPlayback::ApplyButtons(std::uint32_t frame) {
  const auto& events = replay_.events;
  while (buttonCursor_ < events.size() && events[buttonCursor_].frame <= frame) {
    const InputEvent& e = events[buttonCursor_++];
    if (!IsButton(e.input)) continue;
    const char* name = kButtonNames[static_cast<int>(e.input)];
    if (e.down)
      input::VirtualInput::Press(name, kSource);
    else
      input::VirtualInput::Release(name, kSource);
  }
}

// Waits for Playing, unlike the buttons, as the actions need the scene's controller. If there is
// none, the cursor still moves on and the action is dropped.
void ReplayPlayback::ApplyPanelActions() {
  if (stage_ != Stage::Playing || next_ >= replay_.frames()) return;
  const auto& events = replay_.events;
  LUD_GameController* gc = GameManager::Instance().GC.get();
  while (panelCursor_ < events.size() && events[panelCursor_].frame <= next_) {
    const InputEvent& e = events[panelCursor_++];
    if (IsButton(e.input) || !gc) continue;
    switch (e.input) {
      case Input::PauseOpened: gc->PauseGame(); break;
      case Input::PauseClosed: gc->ResumeGame(); break;
      case Input::BriefClosed: gc->HideLevelBrief(); break;
      default: break;
    }
  }
}

void ReplayPlayback::SceneChanged() {
  engine::World& world = engine::World::Get();
  if (stage_ == Stage::Loading) {
    if (world.activeScene().name() != kGamePlayScene) return;
    const Clock& c = replay_.clock;
    // Brings back the physics time left over from before the try as well, so that fixed steps fall
    // on the same frames as when it was recorded.
    world.RestoreClockState({c.time, c.unscaledTime, c.fixedAccumulator, c.deltaTime, c.unscaledDeltaTime,
                             c.timeScale, c.frameCount});
    const LevelRun& run = LevelRun::Current();
    // The run may start with landings carried from an earlier try. With 12 carried, the first
    // landing here makes 13, and only that one is graded.
    landings_ = run.Landings;
    perfect_ = run.PerfectLandings;
    stage_ = Stage::Playing;
    return;
  }
  // A hop goes on playing; leaving the scene, or any load after the last frame, ends it.
  if (stage_ == Stage::Over || world.activeScene().name() != kGamePlayScene || finished()) {
    if (stage_ != Stage::Over) EndViewing();
    engine::Destroy(&gameObject());
  }
}

// Counts steps only while recorded frames play, to match the step numbers kept with the events.
void ReplayPlayback::FixedUpdate() {
  if (stage_ == Stage::Playing && next_ < replay_.frames()) ++steps_;
}

void ReplayPlayback::LateUpdate() {
  if (stage_ != Stage::Playing) return;
  // Kept for inSlowMotion, which is asked after next_ has moved and could not tell the last
  // recorded frame from the tail.
  ranRecorded_ = next_ < replay_.frames();
  if (!ranRecorded_) {
    lastPace_ = 1.0 / 60.0;
    return;
  }
  // The recorded physics step of this frame's inputs tells where a replay first strays.
  const auto& events = replay_.events;
  for (; stepCursor_ < events.size() && events[stepCursor_].frame <= next_; ++stepCursor_) {
    const InputEvent& e = events[stepCursor_];
    // Only the first mismatch is kept, as later ones tend to follow from it. Playback goes on
    // regardless.
    if (e.step != steps_ && result_.divergence.empty())
      result_.divergence = std::string(InputName(e.input)) + " at frame " + std::to_string(e.frame) +
                           ": recorded at physics step " + std::to_string(e.step) + ", played at " +
                           std::to_string(steps_);
  }
  const LevelRun& run = LevelRun::Current();
  // A rise in the run's landing count is a landing in this frame, and a perfect one if the perfect
  // count rose too.
  if (run.Landings > landings_) result_.grades.push_back({next_, run.PerfectLandings > perfect_});
  landings_ = run.Landings;
  perfect_ = run.PerfectLandings;
  const double t = replay_.frameTimes[next_];
  // Slow motion changes only how long a frame is shown, never the time the game is given, so the
  // course is unaffected. At half speed, a frame of 0.02 s would be paced at 0.04 s.
  lastPace_ = next_ >= slowFrom_ ? t / kSlowSpeed : t;
  // Runs before next_ moves on, while the game's state is still that of the last recorded frame,
  // the one finalHash was taken at.
  if (next_ + 1 == replay_.frames()) Finish();
  ++next_;
}

// Compares but does not end the viewing: the stage stays Playing until the scene changes or the
// object goes. Grades match only if every frame number and every perfect mark agree.
void ReplayPlayback::Finish() {
  GameManager& gm = GameManager::Instance();
  if (gm.CurrentGameState == GameState::GameLoose)
    result_.outcome = Outcome::Lost;
  else if (gm.Objectives == 0 && gm.GC.get())
    result_.outcome = Outcome::Won;
  result_.hash = StateHash();
  result_.outcomeMatched = result_.outcome == replay_.outcome;
  result_.gradesMatched = result_.grades == replay_.grades;
  result_.hashMatched = result_.hash == replay_.finalHash;
  result_.done = true;
  // A button still held in the last recorded frame would otherwise stay down through the tail.
  input::VirtualInput::ReleaseSource(kSource);
  if (!result_.exact())
    engine::Log::Warning("Replay of level " + std::to_string(replay_.start.level) + " did not play back exactly" +
                         (result_.divergence.empty() ? std::string() : ": " + result_.divergence));
}

// With slowFrom_ at 100, showing frame 99 leaves next_ at 100 and the answer false; showing frame
// 100 leaves 101 and gives true, in step with the pace LateUpdate chose.
bool ReplayPlayback::inSlowMotion() const {
  // Asked after the playback's own end of frame: next_ is already the frame after the one shown.
  return mode_ == Mode::View && !skipping_ && stage_ == Stage::Playing && ranRecorded_ && next_ > slowFrom_;
}

// Gives 0, no pace, outside a viewing and while skipping.
double ReplayPlayback::PaceSeconds() const {
  if (mode_ != Mode::View || skipping_) return 0;
  return lastPace_;
}

// Reached from a scene change or from OnDestroy; the stage is set first, so a second call does
// nothing. Whatever Play switches on for the length of a viewing has to be switched off here.
void ReplayPlayback::EndViewing() {
  if (stage_ == Stage::Over) return;
  stage_ = Stage::Over;
  input::VirtualInput::ReleaseSource(kSource);
  GameManager::Instance().ReplayRun = false;
  StorePowers::Release();
  if (mode_ == Mode::View) course::BindCourseKeys();
}

}  // namespace replay
