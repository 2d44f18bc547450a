// The hooks through which a level's own scripts, buttons and animation events reach the
// session: completing an objective, losing with a reason, holding and releasing the
// level clock, switching the character and opening the coin store. Bind them in scene
// files, e.g. {"target": "Interface", "component": "LUD_Demo", "method": "GameLoose", "arg": 2}.
#pragma once

#include "engine/Component.h"
#include "engine/Methods.h"

class LUD_Demo : public engine::Component {
  ENGINE_COMPONENT(LUD_Demo)
 public:
  // Completes the level's current objective.
  void TaskComplete();
  // Loses the level with the reason of that index (0 is the timeout's).
  void GameLoose(int index);
  // The level clock stops and goes on, without slowing the game.
  void PauseTimer();
  void ResumeTimer();
  // Shows character `index` (counted from 1) and hides the current one.
  void SwitchPlayer(int index);
  // Opens the coin store without touching the time scale; a warning when there is none.
  void OpenStore();

  static void VisitMethods(engine::MethodTable<LUD_Demo>& m) {
    m("TaskComplete", &LUD_Demo::TaskComplete);
    m("GameLoose", &LUD_Demo::GameLoose);
    m("PauseTimer", &LUD_Demo::PauseTimer);
    m("ResumeTimer", &LUD_Demo::ResumeTimer);
    m("SwitchPlayer", &LUD_Demo::SwitchPlayer);
    m("OpenStore", &LUD_Demo::OpenStore);
  }
};
