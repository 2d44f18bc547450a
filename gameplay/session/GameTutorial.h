// A scripted, step-by-step tutorial: one instruction pop-up at a time over a dimmed
// panel, with the object the step points at lifted above the panel, each confirmed by
// the pop-up's button; confirming the last step completes one objective of the level.
//
// Steps are shown by number: step k is every instruction whose QueueID is k, so two
// instructions of the same number open together. SpecifyIndex numbers them 1..n in
// list order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Methods.h"
#include "engine/Routine.h"

namespace TolvarInteractive::Ludora::GameController {

// One step of a tutorial.
struct Tutorial {
  int32_t QueueID = 0;                     // the step's number, from 1
  engine::Ref<engine::GameObject> Instruction;  // the pop-up; its first button confirms
  engine::Ref<engine::GameObject> TargetObject;  // what the step highlights
  engine::Ref<engine::GameObject> ParentCache;   // the target's parent at start

  template <class V>
  void VisitFields(V& v) {
    v("QueueID", QueueID);
    v("Instruction", Instruction);
    v("TargetObject", TargetObject);
    v("ParentCache", ParentCache);
  }
};

}  // namespace TolvarInteractive::Ludora::GameController

class GameTutorial : public engine::Component {
  ENGINE_COMPONENT(GameTutorial)
 public:
  using Tutorial = TolvarInteractive::Ludora::GameController::Tutorial;

  float InstructionDelay = 0.5f;  // seconds between a confirmation and the next pop-up
  float TimeScale = 1.0f;         // engine time scale while a pop-up is open
  std::vector<Tutorial> Instructions;
  engine::Ref<engine::GameObject> TutorialPanel;
  int32_t count = 0;  // steps started so far
  // The wait between steps, made once at start (it reads the clock when awaited).
  decltype(engine::WaitForSeconds(0)) Delay{0};

  void Start() override;

  // Confirms the open step and moves on; after the last one completes the objective.
  void QueueInstruction();
  // Numbers the steps 1..n in list order.
  void SpecifyIndex();

  template <class V>
  void VisitFields(V& v) {
    v("InstructionDelay", InstructionDelay);
    v("TimeScale", TimeScale);
    v("Instructions", Instructions);
    v("TutorialPanel", TutorialPanel);
    v("count", count);
  }
  static void VisitMethods(engine::MethodTable<GameTutorial>& m) {
    m("QueueInstruction", &GameTutorial::QueueInstruction);
    m("SpecifyIndex", &GameTutorial::SpecifyIndex);
  }

 private:
  engine::Routine ShowInstruction();
};
