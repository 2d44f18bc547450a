/*
 * Measures the difficulty curve by letting simulated beginners play the real game without a
 * window. RunPlaytest gives each seed an emptied folder and calls PlayOne, which builds a world on
 * a manual clock and ticks it frame by frame while a NovicePlayer plays and a DelayWatch times the
 * waits. The results of all the beginners gather in one CurveRow per level. RunPlaytest then
 * prints the rows as a table, judges them against fixed limits and returns 0 or 1.
 */
#include "app/Playtest.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "gameplay/course/CourseButtons.h"
#include "autoplay/NovicePlayer.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "gameplay/session/SceneObjects.h"
#include "physics/Rigidbody.h"
#include "render/RenderSystem.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"

namespace app {

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::IsShown;
using TolvarInteractive::Shared::GameMode;
using TolvarInteractive::Shared::GameState;
using TolvarInteractive::Shared::Scenes;

constexpr int kLevels = 10;
constexpr int kSurvival = kLevels + 1;  // the table's row for the survival run
// The most tries a counted win may take on a level, and also the number of survival runs a
// beginner gets.
constexpr int kTriesCounted = 3;
constexpr double kFrame = 1.0 / 60.0;
// The limit for one run in the world's unscaled time; without it a beginner who never finishes
// would keep the loop in PlayOne going for ever.
constexpr double kLevelSeconds = 600;
// The largest fall of the share from one level to the next that is still a step.
constexpr double kSteepestStep = 0.2;

// One row collects the samples of every beginner; winTries gets one entry per counted win, so its
// length equals wins.
struct CurveRow {
  int wins = 0;
  std::vector<int> winTries;
  std::map<std::string, int> crashes;  // by what the crash taught
  std::vector<double> landings, crashesToControl;
};

// The game's delays, watched frame by frame from outside.
class DelayWatch {
 public:
  // Call it once after each tick, with times from one clock. The crash steps stand in the order in
  // which they happen, each needing the one before, so several may pass in the same frame. A time
  // of -1 means that the step has not been reached.
  void AfterFrame(double now) {
    GameManager& gm = GameManager::Instance();
    LUD_GameController* gc = gm.GC.get();
    engine::GameObject* soldier = gc ? gc->MainPlayer.get() : nullptr;
    const bool offered = soldier && soldier->activeInHierarchy() && JumpOffered(*soldier);
    // A counted landing holds the soldier still (frozen on a deck, kinematic on a platform)
    // with no jump offered.
    if (soldier && soldier->activeInHierarchy() && !offered && landedAt_ < 0 && Frozen(*soldier)) {
      landedAt_ = now;
      landedOn_ = soldier;
    }
    // The landing ends when a different soldier object offers the jump: one frozen at 12.0 s and
    // followed by a new one ready at 12.9 s gives 0.9 s.
    if (landedAt_ >= 0 && offered && soldier != landedOn_.get()) {
      // Only a checkpoint hop counts; a new try after being stuck is not a landing's delay.
      if (gm.FirstStartCheck) landings.push_back(now - landedAt_);
      landedAt_ = -1;
    }
    if (landedAt_ >= 0 && soldier == landedOn_.get() && offered) landedAt_ = -1;  // rested on a platform
    // A crash: the level lost (once per try).
    const bool lost = gm.CurrentGameState == GameState::GameLoose;
    // The lost state lasts for many frames; lostSeen_ lets only the first of them start a
    // measurement. A landing still pending is dropped, since no hop will follow it.
    if (lost && !lostSeen_) {
      lostSeen_ = true;
      crashAt_ = now;
      panelAt_ = tapAt_ = landedAt_ = -1;
    }
    if (!lost) lostSeen_ = false;
    if (crashAt_ >= 0 && panelAt_ < 0 && gc && RetryTakesTaps(*gc)) panelAt_ = now;
    // StartLoadNextScene turning true is taken as the tap on Retry.
    if (panelAt_ >= 0 && tapAt_ < 0 && gc && gc->StartLoadNextScene) tapAt_ = now;
    if (tapAt_ >= 0 && offered && gm.CurrentGameState != GameState::GameLoose) {
      // Adds the wait for the button and the wait after the tap. With a crash at 10.0, the button
      // at 10.5, the tap at 12.0 and the jump at 12.3 this gives 0.5 + 0.3 = 0.8 s, and the 1.5 s
      // of hesitation are left out.
      crashes.push_back((panelAt_ - crashAt_) + (now - tapAt_));
      crashAt_ = panelAt_ = tapAt_ = -1;
    }
  }
  // Forgets a measurement in progress but keeps the finished samples, because one watch serves all
  // the survival runs of a beginner.
  void Reset() {
    landedAt_ = crashAt_ = panelAt_ = tapAt_ = -1;
    lostSeen_ = false;
  }

  std::vector<double> landings, crashes;

 private:
  // A kinematic body is required; the canvas group has a say only when there is one, and must then
  // be both visible and interactable.
  static bool JumpOffered(const engine::GameObject& soldier) {
    const auto* handle = soldier.GetComponent<PlayerHandle>();
    const auto* body = soldier.GetComponent<engine::Rigidbody>();
    const ui::CanvasGroup* group = handle ? handle->JumpCanvas.get() : nullptr;
    return body && body->isKinematic && (!group || (group->alpha > 0 && group->interactable));
  }
  // This is also true of a soldier waiting with the jump on offer, so AfterFrame tests for the
  // offer as well.
  static bool Frozen(const engine::GameObject& soldier) {
    const auto* body = soldier.GetComponent<engine::Rigidbody>();
    return body && (body->isKinematic || body->constraints == engine::RigidbodyConstraints::FreezeAll);
  }
  static bool RetryTakesTaps(LUD_GameController& gc) {
    // The panel has to be known as shown before it is searched for its button.
    if (!IsShown(gc.Interface.LevelFailed)) return false;
    engine::GameObject* box = gc.Interface.LevelFailed->Find("Box/RetryButton");
    const auto* button = box ? box->GetComponent<ui::Button>() : nullptr;
    return button && box->activeInHierarchy() && button->IsInteractable();
  }
  double landedAt_ = -1, crashAt_ = -1, panelAt_ = -1, tapAt_ = -1;
  engine::Ref<engine::GameObject> landedOn_;
  bool lostSeen_ = false;
};

// Keeps what follows the first arrow, so that crashes with different details but the same lesson
// are counted together: "x -> y" becomes "y". A line without an arrow is kept whole.
std::string Lesson(const std::string& crash) {
  const size_t at = crash.find("-> ");
  return at == std::string::npos ? crash : crash.substr(at + 3);
}

// Takes a copy because it sorts. The tries 3, 1, 2 give 2, and 1, 2, 3, 3 give (2 + 3) / 2 = 2.5.
double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One beginner: the ten levels and the survival run, in one process state.
void PlayOne(uint32_t seed, const std::string& dataDir, int lastLevel, std::vector<CurveRow>& rows) {
  // Declared before the world, which holds its address, so that it is destroyed after it.
  engine::ManualClock clock;
  engine::WorldConfig cfg;
  cfg.headless = true;
  cfg.dataDir = dataDir;
  cfg.clock = &clock;
  engine::World world(cfg);
  ConfigurePlatform();
  render::RenderSystem::Install({});
  course::BindCourseKeys();
  // One player serves all the levels, which is how practice carries over from one to the next.
  NovicePlayer* player = NovicePlayer::Install(seed);
  GameManager& gm = GameManager::Instance();
  for (int level = 1; level <= lastLevel; ++level) {
    CurveRow& row = rows[size_t(level - 1)];
    DelayWatch watch;
    int survivalTries = 0;
    bool survived = false;
    // The survival run always ends on its summary: it is tried again until it lasts.
    for (int run = 0; run < (level == kSurvival ? kTriesCounted : 1) && !survived; ++run) {
      player->BeginLevel();
      watch.Reset();
      // A fresh start of the level, as the level selection gives it (not at a checkpoint
      // the last level's lost try had reached).
      gm.ExtraSpawnCount = 0;
      gm.FirstStartCheck = false;
      gm.ContinuesUsed = 0;
      gm.ContinueStart = false;
      if (level == kSurvival) {
        gm.SessionStartScene = Scenes::MainMenu;
        gm.CurrentGameMode = GameMode::SurvivalMode;
      } else {
        gm.CurrentLevel = level;
        gm.SessionStartScene = Scenes::LevelSelection;
        gm.CurrentGameMode = GameMode::LevelMode;
      }
      world.LoadScene("GamePlay");
      const double until = world.unscaledTime() + kLevelSeconds;
      while (!player->done() && world.unscaledTime() < until) {
        // The clock moves first, the world then ticks on the new time, and the watch looks at the
        // finished frame.
        clock.Advance(kFrame);
        world.Tick();
        watch.AfterFrame(world.unscaledTime());
      }
      for (const std::string& c : player->crashes()) {
        ++row.crashes[Lesson(c)];
        if (std::getenv("PLAYTEST_CRASHES")) std::fprintf(stderr, "level %d seed %u: %s\n", level, seed, c.c_str());
      }
      if (level == kSurvival) {
        ++survivalTries;
        survived = player->won() && gm.CurrentGameState != GameState::GameLoose;
        // Counted on top of the lessons from the same run's crashes.
        if (!survived) ++row.crashes["did not last the run"];
      }
    }
    // A level won on the fourth try or later counts neither as a win nor in the median.
    const bool won = level == kSurvival ? survived : player->won() && player->tries() <= kTriesCounted;
    if (won) {
      ++row.wins;
      row.winTries.push_back(level == kSurvival ? survivalTries : player->tries());
    }
    row.landings.insert(row.landings.end(), watch.landings.begin(), watch.landings.end());
    row.crashesToControl.insert(row.crashesToControl.end(), watch.crashes.begin(), watch.crashes.end());
  }
  engine::BackgroundWriter::Flush();
}

}  // namespace

// Needs at least one seed, because the shares are divided by their number; ParseOptions allows 1
// to 1000.
int RunPlaytest(int seeds, const std::string& dataDir) {
  // The table is the output: the beginners' sessions would fill the console with their log.
  engine::Log::EnableConsole(false);
  std::vector<CurveRow> rows(kSurvival);
  // A designer tuning one level needs only the levels up to it (their practice carries).
  int lastLevel = kSurvival;
  // Text that is no number reads as 0 and is raised to 1; anything above 11 is lowered to 11, the
  // survival run.
  if (const char* last = std::getenv("PLAYTEST_LEVELS")) lastLevel = std::clamp(std::atoi(last), 1, kSurvival);
  const std::filesystem::path base = dataDir.empty() ? std::filesystem::temp_directory_path() / "trooper-playtest"
                                                     : std::filesystem::path(dataDir);
  for (int seed = 1; seed <= seeds; ++seed) {
    const std::filesystem::path dir = base / ("beginner-" + std::to_string(seed));
    std::error_code ec;
    // Whatever an earlier playtest left in this beginner's folder is deleted, so that no old save
    // carries over. With the error code passed in, a failure here does not throw and the run goes
    // on.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    PlayOne(static_cast<uint32_t>(seed), dir.string(), lastLevel, rows);
  }

  std::printf("%-9s %-13s %-12s %-12s %-12s %s\n", "level", "wins (<= 3)", "median tries", "landing (s)",
              "crash (s)", "main cause of crashes");
  std::vector<std::string> problems;
  double worstLanding = 0, worstCrash = 0;
  std::vector<double> shares;
  for (int level = 1; level <= kSurvival; ++level) {
    const CurveRow& row = rows[size_t(level - 1)];
    double landing = 0, crash = 0;
    for (double d : row.landings) landing = std::max(landing, d);
    for (double d : row.crashesToControl) crash = std::max(crash, d);
    worstLanding = std::max(worstLanding, landing);
    worstCrash = std::max(worstCrash, crash);
    std::string cause = "-";
    int most = 0;
    for (const auto& [what, n] : row.crashes)
      if (n > most) most = n, cause = what + " (" + std::to_string(n) + ")";
    const std::string name = level == kSurvival ? "survival" : std::to_string(level);
    char wins[32];
    std::snprintf(wins, sizeof wins, "%d/%d", row.wins, seeds);
    char median[16] = "-";
    if (!row.winTries.empty()) std::snprintf(median, sizeof median, "%.1f", Median(row.winTries));
    std::printf("%-9s %-13s %-12s %-12.2f %-12.2f %s\n", name.c_str(), wins, median, landing, crash, cause.c_str());
    // The survival run is left out, so shares[i] belongs to level i + 1.
    if (level <= kLevels) shares.push_back(static_cast<double>(row.wins) / seeds);
  }
  for (size_t i = 0; i + 1 < shares.size(); ++i) {
    const std::string here = "level " + std::to_string(i + 1), next = "level " + std::to_string(i + 2);
    // Equal neighbours pass both tests. With 20 beginners, 18 wins followed by 13 are 0.90 and
    // 0.65, a fall of 0.25 and so a wall.
    if (shares[i] < shares[i + 1]) problems.push_back(here + " lets fewer win than " + next);
    if (shares[i] - shares[i + 1] > kSteepestStep) problems.push_back(here + " to " + next + " is a wall, not a step");
  }
  if (!shares.empty() && shares.front() < 0.7) problems.push_back("level 1 lets fewer than 70 % win");
  // Both limits are still allowed: of 20 beginners, 3 to 8 may win.
  if (!shares.empty() && (shares.back() < 0.15 || shares.back() > 0.4))
    problems.push_back("level 10 lets not 15 to 40 % win");
  if (worstLanding > 1.3) problems.push_back("a landing took more than 1.3 s to give the jump back");
  if (worstCrash > 1.0) problems.push_back("a crash took more than 1.0 s to give the jump back");
  std::printf("landing-to-control at most %.2f s, crash-to-control at most %.2f s\n", worstLanding, worstCrash);
  if (problems.empty()) {
    std::printf("curve: ok\n");
    return 0;
  }
  std::printf("curve: not yet\n");
  for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
  return 1;
}

}  // namespace app
