/*
 * Builds a Replay of a level try in memory and hands its encoded bytes to the background writer at
 * the outcome. A scene change decides whether a try begins, goes on or is dropped. Begin stores
 * the session and clock the try starts from, FixedUpdate counts physics steps, and LateUpdate
 * turns what changed since the frame before into events, poses and grades until it sees a win or a
 * loss. frame_ and steps_ stamp the events, so they must not be reset in the middle of a try.
 */
#include "gameplay/replay/ReplayRecorder.h"

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "gameplay/course/CourseButtons.h"
#include "gameplay/course/CourseCamera.h"
#include "gameplay/replay/ReplayNames.h"
#include "gameplay/replay/StateHash.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/LevelRun.h"
#include "gameplay/session/LevelSummary.h"
#include "gameplay/session/SceneObjects.h"
#include "gameplay/session/StorePowers.h"
#include "input/VirtualInput.h"

namespace replay {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::IsShown;
using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::GameController::StorePowers;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;

namespace {

constexpr int kLevelsToRead = 10;

}  // namespace

ReplayRecorder* ReplayRecorder::Find() { return engine::FindObjectOfType<ReplayRecorder>(true); }

ReplayRecorder* ReplayRecorder::Install() {
  if (auto* existing = Find()) return existing;
  engine::GameObject* o = engine::CreateObject("ReplayRecorder");
  engine::DontDestroyOnLoad(o);
  return o->AddComponent<ReplayRecorder>();
}

// The pointer leads into best_: a later, better win of the level is assigned over the same entry,
// so a holder then sees the new replay. Null means no win is known.
const Replay* ReplayRecorder::best(int level) const {
  auto it = best_.find(level);
  return it == best_.end() ? nullptr : &it->second;
}

double ReplayRecorder::tryTime() const { return recording_ ? engine::World::Get().time() - startTime_ : -1; }

void ReplayRecorder::Awake() {
  engine::World::Get().activeSceneChanged.Add(engine::HandlerKey::Named(this, "replay-recorder"),
                                              [this](engine::SceneInfo, engine::SceneInfo) { SceneChanged(); });
  subscribed_ = true;
  // The best wins so far, read once at boot so a finished try never reads the disk.
  for (int level = 1; level <= kLevelsToRead; ++level) {
    const std::string path = BestPath(level);
    if (!engine::Files::Exists(path)) continue;
    std::string error;
    auto bytes = engine::Files::ReadAll(path, kMaxBytes, &error);
    std::optional<Replay> r = bytes ? Decode(*bytes, error) : std::nullopt;
    if (r && r->start.level == level)
      best_[level] = std::move(*r);
    else
      engine::Log::Warning("Best replay of level " + std::to_string(level) + " not used: " + error);
  }
}

void ReplayRecorder::OnDestroy() {
  if (subscribed_ && engine::World::Current())
    engine::World::Get().activeSceneChanged.Remove(engine::HandlerKey::Named(this, "replay-recorder"));
}

void ReplayRecorder::SceneChanged() {
  GameManager& gm = GameManager::Instance();
  const bool gameplay = engine::World::Get().activeScene().name() == kGamePlayScene;
  // Leaving the course drops an unfinished try without calling Finish, so no file is written and
  // last_ keeps the try before it.
  if (!gameplay || gm.ReplayRun || gm.CurrentGameMode != GameMode::LevelMode) {
    recording_ = false;
    return;
  }
  // With FirstStartCheck set but no recording running, Begin starts a new replay instead. The
  // panel flags are cleared for the reloaded scene; a pause panel left open before the hop would
  // otherwise be logged as closed on the next frame.
  if (recording_ && gm.FirstStartCheck) {
    // A checkpoint hop: the same try goes on in the reloaded scene.
    pauseShown_ = briefShown_ = false;
    return;
  }
  Begin();
}

void ReplayRecorder::Begin() {
  GameManager& gm = GameManager::Instance();
  const LevelRun& run = LevelRun::Current();
  engine::World& world = engine::World::Get();
  rec_ = Replay{};
  rec_.gameVersion = engine::Application::version();
  TryStart& s = rec_.start;
  s.level = gm.CurrentLevel;
  s.character = gm.CurrentPlayer;
  s.theme = gm.BackGroundValue;
  s.checkpoint = gm.ExtraSpawnCount;
  s.checkpointStart = gm.FirstStartCheck;
  s.quickRetry = gm.QuickRetryStart;
  s.sessionStartScene = static_cast<std::int32_t>(gm.SessionStartScene);
  s.gameMode = static_cast<std::int32_t>(gm.CurrentGameMode);
  s.falls = run.Falls;
  s.runLevel = run.Level;
  s.runWon = run.Won;
  const StorePowers::State powers = StorePowers::Snapshot();
  s.powersLevel = powers.tryLevel;
  s.shieldOwned = powers.shieldOwned;
  s.parachuteOwned = powers.parachuteOwned;
  s.shieldUsed = powers.shieldUsed;
  s.parachuteUsed = powers.parachuteUsed;
  s.continueStart = gm.ContinueStart;
  s.checkpointClock = gm.CheckpointClock;
  s.continuesUsed = gm.ContinuesUsed;
  s.runFlips = run.Flips;
  s.runLandings = run.Landings;
  s.runPerfect = run.PerfectLandings;
  if (const std::optional<engine::Vec3> view = CourseCamera::CarriedView()) {
    s.cameraKnown = true;
    s.cameraX = view->x, s.cameraY = view->y, s.cameraZ = view->z;
  }
  const engine::World::ClockState c = world.clockState();
  rec_.clock = {c.time, c.unscaledTime, c.fixedAccumulator, c.deltaTime, c.unscaledDeltaTime, c.timeScale, c.frameCount};
  rec_.frameTimes.reserve(60 * 120);
  rec_.events.reserve(256);
  rec_.poses.reserve(30 * 120);
  // Frame 0 gets its time here, as LateUpdate adds one only from frame 1 on; so entry n of
  // frameTimes belongs to frame n.
  rec_.frameTimes.push_back(world.rawFrameTime());
  frame_ = 0;
  steps_ = 0;
  // A button already down when the try begins thus shows up as a press in frame 0.
  for (bool& h : held_) h = false;
  pauseShown_ = briefShown_ = false;
  // The run may carry landings from before this start, so counting begins from its totals, not
  // from 0.
  landings_ = run.Landings;
  perfect_ = run.PerfectLandings;
  startTime_ = world.time();
  recording_ = true;
}

void ReplayRecorder::FixedUpdate() {
  if (recording_) ++steps_;
}

void ReplayRecorder::Event(Input input, bool down) { rec_.events.push_back({frame_, steps_, input, down}); }

void ReplayRecorder::LateUpdate() {
  if (!recording_) return;
  if (frame_ > 0) rec_.frameTimes.push_back(engine::World::Get().rawFrameTime());
  for (int i = 0; i < kButtonCount; ++i) {
    const bool now = input::VirtualInput::GetButton(kButtonNames[i]);
    if (now != held_[i]) {
      held_[i] = now;
      // The cast needs the first kButtonCount values of Input to be in the order of kButtonNames.
      Event(static_cast<Input>(i), now);
    }
  }
  GameManager& gm = GameManager::Instance();
  if (const LUD_GameController* gc = gm.GC.get()) {
    const bool pause = IsShown(gc->Interface.PauseScreen), brief = IsShown(gc->Interface.LevelBrief);
    if (pause && !pauseShown_) Event(Input::PauseOpened, true);
    if (!pause && pauseShown_) Event(Input::PauseClosed, true);
    if (!brief && briefShown_) Event(Input::BriefClosed, true);
    pauseShown_ = pause;
    briefShown_ = brief;
  }
  SamplePose();
  const LevelRun& run = LevelRun::Current();
  // At most one grade is kept a frame. Landings going from 3 to 4 with perfect staying at 2 gives
  // false; perfect rising to 3 as well gives true.
  if (run.Landings > landings_) rec_.grades.push_back({frame_, run.PerfectLandings > perfect_});
  landings_ = run.Landings;
  perfect_ = run.PerfectLandings;
  // Loss is tested first, so a frame with both a loss and no objectives left counts as lost. Zero
  // objectives without a controller is not taken as a win.
  if (gm.CurrentGameState == GameState::GameLoose)
    Finish(Outcome::Lost);
  else if (gm.Objectives == 0 && gm.GC.get())
    Finish(Outcome::Won);
  else if (++frame_ >= 600000 || rec_.frameTimes.size() >= 600000)
    recording_ = false;  // past any try's length: given up rather than grown without end
}

void ReplayRecorder::SamplePose() {
  const LUD_GameController* gc = GameManager::Instance().GC.get();
  const engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
  if (!soldier || !soldier->activeInHierarchy()) return;
  const float t = static_cast<float>(engine::World::Get().time() - startTime_);
  // Poses carry their true time, not a multiple of kPoseEvery: with frames of 0.02 s, those at 0
  // and 0.04 are kept and 0.02 is passed over. While scaled time stands still, none are added.
  if (!rec_.poses.empty() && t - rec_.poses.back().time < kPoseEvery) return;
  const engine::Vec3 p = soldier->position();
  const engine::Quat q = soldier->rotation();
  rec_.poses.push_back({t, {p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}});
}

void ReplayRecorder::Finish(Outcome outcome) {
  recording_ = false;
  rec_.outcome = outcome;
  engine::World& world = engine::World::Get();
  rec_.playTime = world.time() - startTime_;
  GameManager& gm = GameManager::Instance();
  if (outcome == Outcome::Won) {
    const LevelRun& run = LevelRun::Current();
    LUD_GameController* gc = gm.GC.get();
    const LevelSummary* summary = world.FindObjectOfType<LevelSummary>(true);
    const TolvarInteractive::Ludora::GameController::StarRules rules = summary ? summary->Rules : decltype(rules){};
    const auto* level = gc ? gc->CurrentLevelData() : nullptr;
    // Limit in seconds, 0 for no timer: 2 minutes and 30 seconds give 150.
    const int limit = level && level->EnableTimer ? level->Minutes * 60 + level->Seconds : 0;
    rec_.stars = rules.Stars(gc ? gc->LevelTime : 0, limit, run.Falls, run.PerfectLandings, run.Landings);
  }
  // Taken in the same LateUpdate that saw the outcome; moving it later would hash another state
  // than the one playback compares at the last recorded frame.
  rec_.finalHash = StateHash();
  std::string bytes = Encode(rec_);
  // The same limit bounds the read in Awake, so a larger file could not be loaded at the next
  // boot. Returning here leaves best_ and last_ as they were.
  if (bytes.size() > kMaxBytes) {
    engine::Log::Warning("Replay of level " + std::to_string(rec_.start.level) + " is over 1 MiB; not kept");
    return;
  }
  const int level = rec_.start.level;
  engine::Log::Info("Replay of level " + std::to_string(level) + " recorded: " + std::to_string(rec_.frames()) +
                    " frames, " + std::to_string(rec_.events.size()) + " inputs, " +
                    (outcome == Outcome::Won ? "won" : "lost") + ", hash " + HashHex(rec_.finalHash).substr(0, 16));
  const Replay* previous = best(level);
  if (outcome == Outcome::Won && (!previous || Better(rec_, *previous))) {
    // Neither bytes nor rec_ is moved here, because the last-replay write and last_ below still
    // need them.
    engine::BackgroundWriter::Submit(BestPath(level), bytes);
    best_[level] = rec_;
  }
  engine::BackgroundWriter::Submit(LastPath(level), std::move(bytes));
  last_ = std::move(rec_);
}

}  // namespace replay
