// The animator: plays the states of a controller on its object and the children below.
//
// It advances in its own Update hook (among the other components' Update, in creation
// order), so its poses and event calls land before any LateUpdate code and before the
// interface draws the frame. The frame time is the scaled one, or the real one with
// updateMode UnscaledTime (a fader that must run while the game is paused at a time
// scale near 0).
//
// One update: the first transition that holds is taken (its triggers consumed, the new
// state entered and posed at its start); then the current state advances, its clip's
// pose is applied and the events passed over are called, each once per update however
// long the step. An event calls the operation of that name, registered through
// engine::Registry (VisitMethods), on every component of the animator's object that has
// one. Enabling the animator (again) restarts it in the default state with the
// parameters at their defaults.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "anim/AnimatorController.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Methods.h"
#include "engine/Ref.h"

namespace anim {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };
inline constexpr std::array<engine::EnumName<AnimatorUpdateMode>, 2> kAnimatorUpdateModeNames{{
    {AnimatorUpdateMode::Normal, "Normal"},
    {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"},
}};
constexpr std::span<const engine::EnumName<AnimatorUpdateMode>> EnumNames(AnimatorUpdateMode) {
  return kAnimatorUpdateModeNames;
}

class Animator : public engine::Component {
  ENGINE_COMPONENT(Animator)
 public:
  std::string controller;  // resource path of the controller
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  template <class V>
  void VisitFields(V& v) {
    v("controller", controller);
    v("updateMode", updateMode);
    v("speed", speed);
  }
  static void VisitMethods(engine::MethodTable<Animator>& m) {
    m("SetTrigger", &Animator::SetTrigger);
    m("ResetTrigger", &Animator::ResetTrigger);
    m("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
  }

  // Replaces the controller (restarts in its default state).
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* runtimeController() const { return ctrl_.get(); }

  // Parameters. Unknown names, or names of another type, are logged and ignored.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state now (posed at once); unknown states are logged and ignored.
  void Play(const std::string& state);
  void Play(const std::string& state, float normalizedTime);

  // The current state's name (empty without a controller), its time and normalised time.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  float stateTime() const { return time_; }
  float normalizedTime() const;

  // One update of `dt` seconds (what Update does with the frame time).
  void Advance(float dt);
  // Finds the tracks' objects and components again (after the hierarchy changed).
  void Rebind();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Binding {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Component> component;
    bool bound = false;
  };

  int Param(const std::string& name, ParameterType type, const char* op) const;
  void ResetParameters();
  void Restart();
  void Enter(int state, float normalizedTime);
  bool TakeTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Bind(int clip);
  void ApplyPose();
  // False when an event changed the state or destroyed the animator.
  bool FireEvents(float from, float to, bool inclusive);
  void SendEvent(const AnimationEvent& e);
  const AnimationClip* clip() const;

  std::shared_ptr<const AnimatorController> ctrl_;
  std::string loadedPath_;
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;
  bool fresh_ = false;          // entered since the last advance: events at the start time fire
  unsigned generation_ = 0;     // counts state entries, to notice changes made by events
  std::vector<std::vector<Binding>> bindings_;  // per clip, per track
  std::set<std::string, std::less<>> warned_;   // problems reported once
};

}  // namespace anim
