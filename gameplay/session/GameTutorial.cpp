#include "gameplay/session/GameTutorial.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/session/GameManager.h"
#include "gameplay/session/SceneObjects.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

using TolvarInteractive::Ludora::GameController::GameManager;
using TolvarInteractive::Ludora::GameController::SetShown;

namespace {

// Moves `object` under `parent` where it stays put on screen (a widget) or in the world.
void Reparent(engine::GameObject* object, engine::GameObject* parent) {
  if (!object || object->parent() == parent) return;
  auto* rect = object->GetComponent<ui::RectTransform>();
  if (rect && parent && parent->GetComponent<ui::RectTransform>())
    rect->SetParentKeepingRect(parent);
  else
    object->SetParent(parent, true);
}

}  // namespace

void GameTutorial::Start() {
  SetShown(TutorialPanel, false);
  Delay = engine::WaitForSeconds(InstructionDelay);
  for (Tutorial& step : Instructions) {
    if (engine::GameObject* popUp = step.Instruction.get()) {
      if (auto* button = popUp->GetComponentInChildren<ui::Button>(true)) {
        // The pop-up may outlive this component: the tap checks it is still there.
        engine::Ref<GameTutorial> self(this);
        button->onClick.AddListener([self] {
          if (GameTutorial* tutorial = self.get()) tutorial->QueueInstruction();
        });
      }
      popUp->SetActive(false);
    }
    engine::GameObject* target = step.TargetObject.get();
    step.ParentCache = target ? target->parent() : nullptr;
  }
  QueueInstruction();
}

void GameTutorial::QueueInstruction() {
  engine::Time::SetTimeScale(1.0f);
  for (Tutorial& step : Instructions) Reparent(step.TargetObject.get(), step.ParentCache.get());
  SetShown(TutorialPanel, false);
  if (count != static_cast<int32_t>(Instructions.size())) {
    ++count;
    StartCoroutine(ShowInstruction());
  } else {
    GameManager::Instance().ObjectiveComplete();
  }
}

engine::Routine GameTutorial::ShowInstruction() {
  co_await Delay;
  SetShown(TutorialPanel, true);
  // The panel has been hidden until now: lay it out so a lifted widget keeps its place.
  if (ui::UiSystem* uiSystem = ui::UiSystem::Find()) uiSystem->Layout();
  engine::Time::SetTimeScale(TimeScale);
  for (Tutorial& step : Instructions) {
    const bool current = step.QueueID == count;
    SetShown(step.Instruction, current);
    if (current) Reparent(step.TargetObject.get(), TutorialPanel.get());
  }
}

void GameTutorial::SpecifyIndex() {
  int32_t k = 1;
  for (Tutorial& step : Instructions) step.QueueID = k++;
}
