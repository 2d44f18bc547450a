/*
 * Turns the buttons found below a panel into a level picker and hands the choice on through
 * GameManager::CurrentLevel. Start reads the settings, then BuildLevelButtons names and wires the
 * buttons and selects the opening level. A later tap goes through SelectLevel, which stores the
 * level, shows its description and lets SwitchLevelState repaint locks, records and highlight.
 * Next and back share StartLoadNextScene, so the two together start one scene change at most.
 */
#include "menus/LUD_LevelSelection.h"

#include <algorithm>
#include <charconv>

#include "audio/LUD_SFXController.h"
#include "core/LUDSettings.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "gameplay/session/GameManager.h"
#include "mediation/AdsManager.h"
#include "menus/LockedLevelNotice.h"
#include "menus/MenuSceneChange.h"
#include "persistence/BestRecords.h"
#include "persistence/SaveData.h"
#include "ui/RectTransform.h"

using TolvarInteractive::Ludora::BestRecords;
using TolvarInteractive::Ludora::FadeToScene;
using TolvarInteractive::Ludora::MenuSceneChange;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::PlacementNames;
using TolvarInteractive::Shared::SoundType;
using TolvarInteractive::Vantrel::AdsManager;

namespace {

void PlayButtonSound() {
  if (LUD_SFXController* sfx = LUD_SFXController::Instance().get()) sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

// The number a level button was named with; 0 for a name that is none.
int NumberOf(const engine::Ref<ui::Button>& button) {
  const ui::Button* b = button.get();
  if (!b) return 0;
  const std::string& name = b->gameObject().name();
  // Stays 0 when the name does not begin with a number, because from_chars leaves its output
  // untouched on failure: "12" gives 12, "Play" gives 0.
  int n = 0;
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

// The number label of a level button (its first text, itself or below it).
ui::Text* LabelOf(ui::Button& button) { return button.gameObject().GetComponentInChildren<ui::Text>(true); }

void SetLockShown(ui::Button& button, bool shown) {
  if (engine::GameObject* lock = button.gameObject().Find("Lock")) lock->SetActive(shown);
}

std::string Fill(std::string format, const std::string& key, const std::string& value) {
  const std::string mark = "{" + key + "}";
  // The search resumes behind the inserted value, so a value that itself contains the mark cannot
  // cause an endless loop.
  for (size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + value.size()))
    format.replace(at, mark.size(), value);
  return format;
}

// "★★☆": earned stars filled, the rest hollow.
std::string StarsText(int stars) {
  std::string out;
  // With stars = 2, i = 0 and 1 add the filled sign and i = 2 the hollow one. A count above 3
  // still gives three signs.
  for (int i = 0; i < 3; ++i) out += i < stars ? "\u2605" : "\u2606";
  return out;
}

}  // namespace

void LUD_LevelSelection::Awake() {
  GameManager::Instance().InitializeGame();
  AdsManager::HideCrosspromoIcon();
  CurrentScene = Scenes::LevelSelection;
  AdsManager::ShowAds(PlacementNames::LevelSelection);
}

void LUD_LevelSelection::Start() {
  // The settings are read before BuildLevelButtons, which uses PlayableLevels and LockLevels to
  // paint the buttons.
  PlayableLevels = LUDSettings::GetPlayableLevels();
  LockLevels = LUDSettings::GetLockLevels();
  FadeDuration = LUDSettings::GetFadeSpeed();
  // Hidden until SwitchLevelState puts it on an open button.
  if (engine::GameObject* h = HighlightState.get()) h->SetActive(false);
  if (engine::GameObject* p = InfoPanel.get()) p->SetActive(EnableLevelInfo);
  if (!InfoText) engine::Log::Error("LUD_LevelSelection: no InfoText is set; level descriptions are not shown");

  BuildLevelButtons();

  if (LUD_SFXController* sfx = LUD_SFXController::Instance().get()) sfx->PlayMusicLoop(SoundType::MenusMusic);
  AdsManager::SceneLoadEvent(std::string(engine::ToName(CurrentScene)));
}

void LUD_LevelSelection::BuildLevelButtons() {
  LevelButtons.clear();
  engine::GameObject* panel = LevelsPanel.get();
  if (!panel) {
    engine::Log::Error("LUD_LevelSelection: no LevelsPanel is set; there are no level buttons");
  } else {
    for (ui::Button* b : panel->GetComponentsInChildren<ui::Button>()) {
      // A button on the panel object itself is no level, so it must not take a number.
      if (&b->gameObject() == panel) continue;
      // The size before the append, plus one, gives 1, 2, 3 without a gap for a skipped button.
      b->gameObject().SetName(std::to_string(LevelButtons.size() + 1));
      LevelButtons.emplace_back(b);
    }
    // Compares the names as numbers; as text, "10" would come before "2".
    std::stable_sort(LevelButtons.begin(), LevelButtons.end(),
                     [](const auto& a, const auto& b) { return NumberOf(a) < NumberOf(b); });
  }

  // The click plays its sound only if there was a controller to hear it at setup.
  const bool withSound = LUD_SFXController::Instance().get() != nullptr;
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    ui::Button* button = LevelButtons[i].get();
    const int level = static_cast<int>(i) + 1;
    if (ui::Text* label = LabelOf(*button)) {
      if (EnableDynamicLabels) label->text = std::to_string(level);
      label->SetEnabled(EnableDynamicLabels);
    }
    // The closures hold a Ref and test it, so a tap that outlives the screen does not reach it
    // through a dangling pointer.
    engine::Ref<LUD_LevelSelection> self(this);
    button->onClick.AddListener([self, level, withSound] {
      if (LUD_LevelSelection* s = self.get()) s->SelectLevel(level);
      if (withSound) PlayButtonSound();
    });
    // A notice already on the button is reused, so it does not get a second one.
    auto* notice = button->gameObject().GetComponent<LockedLevelNotice>();
    if (!notice) notice = button->gameObject().AddComponent<LockedLevelNotice>();
    notice->onLockedTap = [self, level] {
      if (LUD_LevelSelection* s = self.get()) s->LockedLevelTapped(level);
    };
    // Selecting each level once logs the missing descriptions at setup when InfoText is set. The
    // choice this leaves behind is replaced by the SelectLevel call after the loop.
    SelectLevel(level);
  }

  SelectLevel(StartingLevel());
}

int LUD_LevelSelection::ReachedLevel() const {
  // Without a save object the player counts as being on level 1.
  const int stored = SaveData::Instance() ? SaveData::Instance()->Level : 1;
  return std::max(stored, 1);
}

int LUD_LevelSelection::StartingLevel() const {
  // With PlayableLevels 10, a reached level of 4 opens on 4 and one of 25 on 10. With the locks
  // off the screen opens on level 1.
  int level = LockLevels ? std::min(PlayableLevels, ReachedLevel()) : 1;
  // Open on a level the screen shows, even with settings that promise more buttons.
  if (!LevelButtons.empty()) level = std::min(level, static_cast<int>(LevelButtons.size()));
  // Guards against a PlayableLevels of 0 or less, which min would pass through.
  return std::max(level, 1);
}

void LUD_LevelSelection::SelectLevel(int Level) {
  GameManager::Instance().CurrentLevel = Level;
  if (ui::Text* info = InfoText.get()) {
    // Levels count from 1, the list from 0: with 5 descriptions, levels 1 to 5 read indexes 0 to 4
    // and level 6 takes the error branch.
    if (Level >= 1 && Level <= static_cast<int>(LevelInfo.size())) {
      info->text = LevelInfo[Level - 1];
    } else {
      engine::Log::Error("LUD_LevelSelection: Level->" + std::to_string(Level) + " has no description in LevelInfo !");
      info->text.clear();
    }
  }
  SwitchLevelState(Level);
}

void LUD_LevelSelection::SwitchLevelState(int Level) {
  const int reached = ReachedLevel();
  for (size_t index = 0; index < LevelButtons.size(); ++index) {
    ui::Button* button = LevelButtons[index].get();
    if (!button) continue;
    const int i = static_cast<int>(index);
    // Index i is level i + 1, so reached = 3 leaves indexes 0 to 2 open and locks index 3, level
    // 4. The PlayableLevels limit holds even with LockLevels off.
    const bool locked = (LockLevels && i >= reached) || i >= PlayableLevels;
    SetLockShown(*button, locked);
    ShowBest(*button, i + 1, locked);
    if (locked) {
      button->interactable = false;
      if (ui::Text* label = LabelOf(*button)) label->SetEnabled(false);
    } else if (i + 1 == Level) {
      engine::GameObject* frame = HighlightState.get();
      if (!frame) continue;
      frame->SetActive(true);
      // The same frame object moves from button to button, so no two buttons are framed at once.
      frame->SetParent(&button->gameObject(), false);
      if (auto* rect = frame->GetComponent<ui::RectTransform>()) rect->StretchOverParent();
    } else {
      button->interactable = true;
    }
  }
}

void LUD_LevelSelection::ShowBest(ui::Button& button, int level, bool locked) {
  const auto best = BestRecords::Instance().Best(level);
  // Zero stars count as not won. A locked level hides its record even if one is stored.
  const bool shown = !locked && best.Stars > 0;
  engine::GameObject& o = button.gameObject();
  if (engine::GameObject* stars = o.Find("Stars")) {
    stars->SetActive(shown);
    if (auto* t = stars->GetComponent<ui::Text>(); t && shown) t->text = StarsText(best.Stars);
  }
  if (engine::GameObject* flips = o.Find("Flips")) {
    flips->SetActive(shown);
    if (auto* t = flips->GetComponent<ui::Text>(); t && shown)
      t->text = std::to_string(best.Flips) + (best.Flips == 1 ? " flip" : " flips");
  }
}

void LUD_LevelSelection::LockedLevelTapped(int Level) {
  ui::Text* notice = LockedNotice.get();
  if (!notice) return;
  // With PlayableLevels 10, level 11 gets the other wording, since winning level 10 would not open
  // it. Level 7 names level 6 as the one to win.
  const std::string format = Level > PlayableLevels ? UnplayableNoticeFormat : LockedNoticeFormat;
  notice->text = Fill(Fill(format, "n", std::to_string(Level)), "won", std::to_string(Level - 1));
  notice->gameObject().SetActive(true);
}

void LUD_LevelSelection::NextButton() {
  if (StartLoadNextScene) return;
  // Set before the scene change begins, so a second tap during the fade returns above, without a
  // sound.
  StartLoadNextScene = true;
  GameManager::Instance().SessionStartScene = CurrentScene;
  ButtonPressed();
  MenuSceneChange(NextScene, EnableLoadingScreen, FadeDuration);
}

void LUD_LevelSelection::BackButton() {
  if (StartLoadNextScene) return;
  ButtonPressed();
  StartLoadNextScene = true;
  LoadPreviousScene();
}

void LUD_LevelSelection::ButtonPressed() { PlayButtonSound(); }

// Going back fades straight to the scene and ignores EnableLoadingScreen, which only NextButton
// passes on.
void LUD_LevelSelection::LoadPreviousScene() { FadeToScene(PreviousScene, FadeDuration); }
