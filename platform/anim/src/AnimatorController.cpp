/*
 * Loads animator controllers from JSON and turns the names in them into indices, so that playback
 * need not search by name. Load shares one read-only controller per path, while FromJson builds a
 * fresh one and runs Prepare on it. Faults in the data are collected and logged, and what remains
 * usable is kept.
 */
#include "anim/AnimatorController.h"

#include <map>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"

namespace anim {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// source files are initialised.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> c;
  return c;
}
// Every world starts from the files again (tests write their own controllers).
ENGINE_ON_PROCESS_RESET([] { Cache().clear(); });
}  // namespace

// Animators with the same path share the result, so anything that changes during play belongs in
// the Animator.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  const engine::Json* j = engine::Resources::LoadJson(resourcePath);
  std::shared_ptr<const AnimatorController> c;
  if (!j)
    engine::Log::Error("Animator controller '" + resourcePath + "' not found");
  else
    c = FromJson(*j, "Resources/" + resourcePath + ".json");
  // A missing file is cached as null too: its error is logged once and the path is not tried again
  // until the cache is cleared.
  cache.emplace(resourcePath, c);
  return c;
}

// Never returns null. Bad data gives a controller with the faulty parts left out or at fallbacks,
// and label only marks the log lines.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const engine::Json& j, const std::string& label) {
  auto c = std::make_shared<AnimatorController>();
  engine::ReadContext ctx;
  ctx.reportUnknown = true;
  engine::ReadRecord(j, *c, ctx);
  std::vector<std::string> errors = std::move(ctx.errors);
  // Appends to the reading errors, so both kinds are logged together in the order they were found.
  c->Prepare(errors);
  for (auto& e : errors) engine::Log::Error("Animator controller '" + label + "': " + e);
  return c;
}

// Returns the first exact match, so of two states with one name only the earlier can be reached by
// name; -1 means none.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Stores positions in clips, states and parameters, so those lists must not be reordered or
// shortened afterwards. Preparing a clip may remove tracks from it but never removes the clip.
void AnimatorController::Prepare(std::vector<std::string>& errors) {
  for (auto& clip : clips) clip.Prepare(errors);
  for (auto& s : states) {
    // A state with no clip, or an unknown one, keeps -1 and can still be entered; it just has no
    // pose or events.
    s.clipIndex = -1;
    if (s.clip.empty()) continue;
    s.clipIndex = FindClip(s.clip);
    if (s.clipIndex < 0) errors.push_back("state '" + s.name + "': no clip '" + s.clip + "'");
  }
  // An empty name selects the first state. An unknown name is reported and also falls back to the
  // first, so -1 is left only when there are no states.
  defaultIndex_ = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
  if (defaultIndex_ < 0 && !defaultState.empty()) {
    errors.push_back("no default state '" + defaultState + "'");
    defaultIndex_ = states.empty() ? -1 : 0;
  }
  std::vector<AnimatorTransition> kept;
  for (auto& t : transitions) {
    std::string where = "transition " + (t.from.empty() ? std::string("from any state") : "'" + t.from + "'") +
                        " to '" + t.to + "': ";
    t.fromIndex = t.from.empty() ? -1 : FindState(t.from);
    t.toIndex = FindState(t.to);
    // A fromIndex of -1 also stands for any state, so the name has to be checked to tell that from
    // a failed lookup.
    if ((!t.from.empty() && t.fromIndex < 0) || t.toIndex < 0) {
      errors.push_back(where + "unknown state");
      continue;
    }
    bool ok = true;
    // Runs through all conditions even after a failure, so each unknown parameter is reported. The
    // transition is then dropped, as ConditionsHold indexes without checking.
    for (auto& cond : t.conditions) {
      cond.parameterIndex = FindParameter(cond.parameter);
      if (cond.parameterIndex < 0) {
        errors.push_back(where + "unknown parameter '" + cond.parameter + "'");
        ok = false;
      }
    }
    // Reported but kept; TakeTransition passes over it.
    if (!t.hasExitTime && t.conditions.empty()) errors.push_back(where + "neither conditions nor exit time: never taken");
    if (ok) kept.push_back(std::move(t));
  }
  transitions = std::move(kept);
}

}  // namespace anim

// Writes a number even if the data said true. It reads back as 1, which ConditionsHold treats the
// same way.
engine::OrderedJson engine::FieldIO<anim::ConditionValue>::Write(const anim::ConditionValue& v, WriteContext&) {
  return FloatForJson(v.value);
}

bool engine::FieldIO<anim::ConditionValue>::Read(const Json& j, anim::ConditionValue& v, ReadContext& c) {
  if (j.is_boolean()) return v.value = j.get<bool>() ? 1.0f : 0.0f, true;
  if (j.is_number()) return v.value = j.get<float>(), true;
  return c.Error("expected a number or true/false"), false;
}
