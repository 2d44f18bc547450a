// An animator controller: parameters, states each playing a clip, and the transitions
// between them. Loaded from a JSON resource ("Animators/Fader"):
//
//   { "parameters": [ { "name": "FadeOut", "type": "Trigger" },
//                     { "name": "Open", "type": "Bool", "defaultBool": false } ],
//     "defaultState": "Idle",
//     "clips": [ { "name": "Cover", ... } ],            (see AnimationClip.h)
//     "states": [ { "name": "Idle" }, { "name": "Covering", "clip": "Cover", "speed": 1 } ],
//     "transitions": [
//       { "to": "Covering", "conditions": [ { "parameter": "FadeOut" } ] },
//       { "from": "Covering", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
//       { "from": "Idle", "to": "Open", "conditions": [ { "parameter": "Open", "value": true } ] } ] }
//
// A transition without "from" leaves from any state; those are tried before the current
// state's own, each list in file order, and the first that holds is taken (one per
// update). A transition holds when every condition does and, with hasExitTime, when the
// state's normalised time has reached exitTime; one with neither never fires.
// Conditions: a trigger is set; a bool equals (or with "mode": "NotEqual" differs from)
// "value" (true when omitted); a float or int is Greater / Less / Equals / NotEqual
// "value". The triggers of the transition taken are consumed.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "anim/AnimationClip.h"
#include "engine/Enum.h"
#include "engine/FieldsFwd.h"

namespace anim {

enum class ParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
inline constexpr std::array<engine::EnumName<ParameterType>, 4> kParameterTypeNames{{
    {ParameterType::Float, "Float"},
    {ParameterType::Int, "Int"},
    {ParameterType::Bool, "Bool"},
    {ParameterType::Trigger, "Trigger"},
}};
constexpr std::span<const engine::EnumName<ParameterType>> EnumNames(ParameterType) { return kParameterTypeNames; }

enum class ConditionMode { Equals = 0, NotEqual = 1, Greater = 2, Less = 3 };
inline constexpr std::array<engine::EnumName<ConditionMode>, 4> kConditionModeNames{{
    {ConditionMode::Equals, "Equals"},
    {ConditionMode::NotEqual, "NotEqual"},
    {ConditionMode::Greater, "Greater"},
    {ConditionMode::Less, "Less"},
}};
constexpr std::span<const engine::EnumName<ConditionMode>> EnumNames(ConditionMode) { return kConditionModeNames; }

// A condition's value: a number or true/false (read as 1 / 0).
struct ConditionValue {
  float value = 1;
};

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  bool defaultBool = false;
  float defaultFloat = 0;
  int defaultInt = 0;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultBool", defaultBool);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
  }
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::Equals;
  ConditionValue value;
  template <class V>
  void VisitFields(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("value", value);
  }
  int parameterIndex = -1;  // resolved at load
};

struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;              // normalised time of the source state
  float offset = 0;                // normalised time at which the destination starts
  bool canTransitionToSelf = true; // any-state transitions only: may restart the current state
  template <class V>
  void VisitFields(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("offset", offset);
    v("canTransitionToSelf", canTransitionToSelf);
  }
  int fromIndex = -1, toIndex = -1;  // resolved at load; from -1: any state
};

struct AnimatorState {
  std::string name;
  std::string clip;  // empty: a state that animates nothing
  float speed = 1;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
  }
  int clipIndex = -1;  // resolved at load
};

class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // empty: the first state
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  template <class V>
  void VisitFields(V& v) {
    v("parameters", parameters);
    v("defaultState", defaultState);
    v("clips", clips);
    v("states", states);
    v("transitions", transitions);
  }

  // A controller resource, read once per process and shared; null (logged) when it is
  // missing. Problems inside it are logged and the rest is kept.
  static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);
  // Reads a controller from JSON; problems are logged under `label`.
  static std::shared_ptr<AnimatorController> FromJson(const engine::Json& j, const std::string& label);

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  int FindClip(std::string_view name) const;
  int defaultStateIndex() const { return defaultIndex_; }
  // Resolves names to indexes and prepares the clips; problems go to `errors`.
  void Prepare(std::vector<std::string>& errors);

 private:
  int defaultIndex_ = -1;
};

}  // namespace anim

template <>
struct engine::FieldIO<anim::ConditionValue> {
  static bool Read(const Json& j, anim::ConditionValue& v, ReadContext& c);
  static OrderedJson Write(const anim::ConditionValue& v, WriteContext&);
};
