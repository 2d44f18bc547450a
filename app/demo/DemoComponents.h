// Small components for the EngineDemo scene: they exercise the engine (per-frame calls,
// repeating calls, routines, copies, destruction, background loads, tap bindings,
// preferences) and log what they see, so a headless run shows the engine at work.
#pragma once

#include <memory>
#include <string>

#include "engine/ActionList.h"
#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Scene.h"

namespace app::demo {

// Turns its object around the Y axis.
class DemoSpinner : public engine::Component {
  ENGINE_COMPONENT(DemoSpinner)
 public:
  float DegreesPerSecond = 90;
  int Reversals = 0;
  void Update() override;
  void Reverse();
  template <class V>
  void VisitFields(V& v) {
    v("DegreesPerSecond", DegreesPerSecond);
  }
  static void VisitMethods(engine::MethodTable<DemoSpinner>& m) { m("Reverse", &DemoSpinner::Reverse); }
};

// Lives `Lifetime` seconds of game time after it starts, then destroys its object.
class DemoBlip : public engine::Component {
  ENGINE_COMPONENT(DemoBlip)
 public:
  float Lifetime = 1;
  static inline int alive = 0;
  void Start() override;
  void OnDestroy() override;
  template <class V>
  void VisitFields(V& v) {
    v("Lifetime", Lifetime);
  }

 private:
  engine::Routine Live();
  bool counted_ = false;
};

// Copies a hidden prototype every `Interval` seconds while fewer than `MaxAlive` exist.
class DemoSpawner : public engine::Component {
  ENGINE_COMPONENT(DemoSpawner)
 public:
  engine::Ref<engine::GameObject> Prototype;
  float Interval = 0.5f;
  int MaxAlive = 8;
  int Spawned = 0;
  void Start() override;
  template <class V>
  void VisitFields(V& v) {
    v("Prototype", Prototype);
    v("Interval", Interval);
    v("MaxAlive", MaxAlive);
  }

 private:
  void Spawn();
};

// The long-lived part of the demo: one instance survives the scene reloads (a later copy
// removes itself at once), reports every `ReportEvery` seconds of real time, runs the
// `OnReport` tap bindings and reloads the scene in the background once.
class DemoDirector : public engine::Component {
  ENGINE_COMPONENT(DemoDirector)
 public:
  float ReportEvery = 2;
  float ReloadAfter = 4;
  engine::ActionList OnReport;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  template <class V>
  void VisitFields(V& v) {
    v("ReportEvery", ReportEvery);
    v("ReloadAfter", ReloadAfter);
    v("OnReport", OnReport);
  }

 private:
  engine::Routine Report();
  engine::Routine Reload();
  static inline DemoDirector* instance_ = nullptr;
};

}  // namespace app::demo
