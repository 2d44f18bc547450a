/*
 * Rewrites two text components on every enable and update from the session's mode, state and
 * clock. Awake has to store the panel's own wording before the first Apply, which overwrites those
 * same components and restores them from the stored copies.
 */
#include "gameplay/session/SurvivalSummary.h"

#include <algorithm>

#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::GameState;

namespace {

// Assigns only on a difference, so the calls made each frame leave an unchanged text alone; an
// unset reference is skipped.
void SetLine(const engine::Ref<ui::Text>& text, const std::string& value) {
  if (ui::Text* t = text.get(); t && t->text != value) t->text = value;
}

// The search resumes behind the inserted time, so inserted text is never scanned again.
std::string WithTime(std::string line, const std::string& time) {
  static constexpr std::string_view kTime = "{time}";
  for (size_t at = line.find(kTime); at != std::string::npos; at = line.find(kTime, at + time.size()))
    line.replace(at, kTime.size(), time);
  return line;
}

}  // namespace

// A limit of 90 with 53 left gives 37, "0:37"; with -1 left, the inner max makes it 0 and the
// result is "1:30".
std::string SurvivalSummary::Lasted(int limitSeconds, int secondsLeft) {
  // The clock runs on to -1 once the time is up; a run never lasts longer than its limit.
  const int lasted = std::clamp(limitSeconds - std::max(secondsLeft, 0), 0, std::max(limitSeconds, 0));
  const int secs = lasted % 60;
  return std::to_string(lasted / 60) + (secs < 10 ? ":0" : ":") + std::to_string(secs);
}

void SurvivalSummary::Awake() {
  if (ui::Text* t = Title.get()) levelTitle_ = t->text;
  if (ui::Text* t = Subtitle.get()) levelSubtitle_ = t->text;
}

void SurvivalSummary::OnEnable() { Apply(); }

void SurvivalSummary::Update() { Apply(); }

void SurvivalSummary::Apply() {
  GameManager& gm = GameManager::Instance();
  if (!LUD_GameController::IsSurvivalMode()) {
    SetLine(Title, levelTitle_);
    SetLine(Subtitle, levelSubtitle_);
    return;
  }
  const bool over = gm.CurrentGameState == GameState::GameLoose;
  std::string time = "0:00";
  if (LUD_GameController* gc = gm.GC.get()) {
    const auto& level = gc->SurvivalLevel;
    time = Lasted(level.Minutes * 60 + level.Seconds, gc->LevelTime);
  }
  SetLine(Title, over ? OverTitle : TimeUpTitle);
  SetLine(Subtitle, WithTime(over ? OverText : TimeUpText, time));
}
