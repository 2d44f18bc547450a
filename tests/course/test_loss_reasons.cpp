// The failed panel names the cause in the player's words, on the shipped gameplay scene:
// the ground met in a jump's flight is a missed pad, met standing a fall off the deck.
#include <gtest/gtest.h>

#include <string>

#include "engine/WorldFixture.h"
#include "gameplay/course/CourseEvents.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/LUD_GameController.h"
#include "ui/Text.h"

namespace {

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Shared::Scenes;

class LossReasonTest : public testing_support::WorldTest {
 protected:
  // The reason shown after a crash of `kind`, in flight or standing.
  std::string ReasonAfter(CrashKind kind, bool inFlight) {
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().SessionStartScene = Scenes::LevelSelection;
    world->LoadScene("GamePlay");
    Frames(2);
    LUD_GameController* gc = GameManager::Instance().GC.get();
    if (!gc || !gc->MainPlayer.get()) return "(no level)";
    gc->HideLevelBrief();
    Frames(1);
    if (inFlight) course::CourseEvents::Get().RaiseJumped(*gc->MainPlayer);
    gc->MainPlayer->GetComponent<PlayerHandle>()->Crash(kind);
    Frames(2);
    const ui::Text* text = gc->Interface.ReasonText.get();
    return text ? text->text : "(no text)";
  }
};

TEST_F(LossReasonTest, ThePanelNamesTheCause) {
  struct Case {
    CrashKind kind;
    bool inFlight;
    const char* words;
  };
  const Case cases[] = {
      {CrashKind::Ground, true, "missed the pad"},
      {CrashKind::Ground, false, "fell off the deck"},
      {CrashKind::BadLanding, true, "landed crooked"},
      {CrashKind::Obstacle, true, "hit the wall"},
  };
  for (const Case& c : cases) {
    const std::string shown = ReasonAfter(c.kind, c.inFlight);
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
  }
}

}  // namespace
