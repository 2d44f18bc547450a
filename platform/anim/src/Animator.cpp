/*
 * Plays a controller's states on its game object. Each update takes at most one transition, moves
 * the time forward, writes the sampled pose and then fires the events that were passed. State
 * changes go through Enter, which binds the clip's tracks to objects and components before posing
 * them. Parameter values and bindings are held by index into the controller's lists, so both are
 * rebuilt in Restart when the controller changes.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace anim {

REGISTER_COMPONENT(Animator);

namespace {
// currentStateName returns a reference, so its no-state case needs a string that outlives the
// call.
const std::string kNoState;
}

// ---- controller and parameters ----------------------------------------------------

void Animator::Awake() {
  if (!ctrl_ && !controller.empty()) {
    // Noted before loading, so Restart does not try a path that failed again until the path itself
    // changes.
    loadedPath_ = controller;
    ctrl_ = AnimatorController::Load(controller);
  }
}

// Enabling again starts over: parameters return to their defaults and the default state is entered
// from its beginning.
void Animator::OnEnable() { Restart(); }

// The restart is required, since values_ and bindings_ are indexed by the old controller's lists.
// After a null, Restart may load the controller path if that path has not been tried yet.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  ctrl_ = std::move(c);
  Restart();
}

void Animator::Restart() {
  if (ctrl_ == nullptr && !controller.empty() && controller != loadedPath_) {
    loadedPath_ = controller;
    ctrl_ = AnimatorController::Load(controller);
  }
  // Dropping the bindings makes Enter look up every target of the clip afresh.
  bindings_.clear();
  state_ = -1;
  time_ = 0;
  ResetParameters();
  if (ctrl_ && ctrl_->defaultStateIndex() >= 0) Enter(ctrl_->defaultStateIndex(), 0);
}

void Animator::ResetParameters() {
  values_.clear();
  if (!ctrl_) return;
  // One value per parameter in the same order, so an index from FindParameter fits both lists.
  for (auto& p : ctrl_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Returns an index only when both name and type match, and otherwise logs a warning and returns
// -1. Setters then do nothing and getters yield false or zero.
int Animator::Param(const std::string& name, ParameterType type, const char* op) const {
  int i = ctrl_ ? ctrl_->FindParameter(name) : -1;
  if (i < 0 || ctrl_->parameters[i].type != type) {
    engine::Log::Warning("Animator on '" + gameObject().name() + "': " + op + ": no " +
                         std::string(engine::ToName(type)) + " parameter '" + name + "'");
    return -1;
  }
  return i;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Param(name, ParameterType::Bool, "SetBool"); i >= 0) values_[i].b = value;
}
bool Animator::GetBool(const std::string& name) const {
  int i = Param(name, ParameterType::Bool, "GetBool");
  return i >= 0 && values_[i].b;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Param(name, ParameterType::Float, "SetFloat"); i >= 0) values_[i].f = value;
}
float Animator::GetFloat(const std::string& name) const {
  int i = Param(name, ParameterType::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = Param(name, ParameterType::Int, "SetInteger"); i >= 0) values_[i].i = value;
}
int Animator::GetInteger(const std::string& name) const {
  int i = Param(name, ParameterType::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
// A trigger shares the bool slot and stays set until a transition that tests it is taken,
// ResetTrigger clears it or the parameters are reset.
void Animator::SetTrigger(const std::string& name) {
  if (int i = Param(name, ParameterType::Trigger, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Param(name, ParameterType::Trigger, "ResetTrigger"); i >= 0) values_[i].b = false;
}
// Looks the parameter up itself rather than through Param, so asking about an unknown name logs
// nothing.
bool Animator::IsTriggerSet(const std::string& name) const {
  int i = ctrl_ ? ctrl_->FindParameter(name) : -1;
  return i >= 0 && ctrl_->parameters[i].type == ParameterType::Trigger && values_[i].b;
}
bool Animator::HasParameter(const std::string& name) const { return ctrl_ && ctrl_->FindParameter(name) >= 0; }

// ---- states -----------------------------------------------------------------------

void Animator::Play(const std::string& state) { Play(state, 0); }

// Enters the state even if it is already current, which restarts it. For a 2 s clip a
// normalizedTime of 0.5 starts at 1 s.
void Animator::Play(const std::string& state, float normalizedTime) {
  int i = ctrl_ ? ctrl_->FindState(state) : -1;
  if (i < 0) {
    engine::Log::Warning("Animator on '" + gameObject().name() + "': no state '" + state + "'");
    return;
  }
  Enter(i, normalizedTime);
}

const std::string& Animator::currentStateName() const {
  return ctrl_ && state_ >= 0 ? ctrl_->states[state_].name : kNoState;
}

const AnimationClip* Animator::clip() const {
  if (!ctrl_ || state_ < 0) return nullptr;
  int c = ctrl_->states[state_].clipIndex;
  return c >= 0 ? &ctrl_->clips[c] : nullptr;
}

// Not wrapped for looping clips: 5 s into a 2 s clip gives 2.5, so an exit time of 1 means after
// one full pass and stays satisfied from then on.
float Animator::normalizedTime() const {
  const AnimationClip* c = clip();
  // A state without a clip counts as one second long, so exit times still work.
  float len = c && c->length > 0 ? c->length : 1.0f;
  return time_ / len;
}

void Animator::Enter(int state, float normalizedTimeAtStart) {
  state_ = state;
  // Lets FireEvents notice that an event receiver changed the state, even when it re-entered the
  // same one.
  ++generation_;
  const AnimationClip* c = clip();
  float len = c && c->length > 0 ? c->length : 1.0f;
  time_ = std::max(0.0f, normalizedTimeAtStart) * len;
  // Makes the next event window include its starting moment, so an event at time 0 is not missed.
  fresh_ = true;
  // Must come before ApplyPose, which skips unbound tracks. The new pose is then visible at once,
  // without waiting for the next update.
  if (c) Bind(ctrl_->states[state].clipIndex);
  ApplyPose();
}

// Every condition must hold, and an empty list holds. The indices are used unchecked because
// AnimatorController::Prepare drops transitions that name unknown parameters.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& cond : t.conditions) {
    const AnimatorParameter& p = ctrl_->parameters[cond.parameterIndex];
    const Value& v = values_[cond.parameterIndex];
    float x = 0;
    switch (p.type) {
      case ParameterType::Trigger:
        if (!v.b) return false;
        // This moves on to the next condition: a trigger only has to be set, and its mode and
        // value are ignored.
        continue;
      case ParameterType::Bool:
        x = v.b ? 1.0f : 0.0f;
        break;
      case ParameterType::Float:
        x = v.f;
        break;
      case ParameterType::Int:
        x = static_cast<float>(v.i);
        break;
    }
    float want = cond.value.value;
    bool holds = false;
    switch (cond.mode) {
      case ConditionMode::Equals:
        // Bools compare by truth, so any nonzero value in the condition counts as true.
        holds = p.type == ParameterType::Bool ? (x != 0) == (want != 0) : x == want;
        break;
      case ConditionMode::NotEqual:
        holds = p.type == ParameterType::Bool ? (x != 0) != (want != 0) : x != want;
        break;
      case ConditionMode::Greater:
        holds = x > want;
        break;
      case ConditionMode::Less:
        holds = x < want;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::TakeTransition() {
  float norm = normalizedTime();
  // Any-state transitions first, then the current state's, each in file order.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& t : ctrl_->transitions) {
      // Prepare leaves fromIndex at -1 for a transition from any state.
      bool fromAny = t.fromIndex < 0;
      if (pass == 0 ? !fromAny : t.fromIndex != state_) continue;
      // Without this, an any-state transition whose condition stays true would restart its target
      // on every update.
      if (fromAny && t.toIndex == state_ && !t.canTransitionToSelf) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;
      if (t.hasExitTime && norm < t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      // Only the transition being taken uses up its triggers. Those tested by transitions that
      // were passed over stay set.
      for (const auto& cond : t.conditions)
        if (ctrl_->parameters[cond.parameterIndex].type == ParameterType::Trigger)
          values_[cond.parameterIndex].b = false;
      Enter(t.toIndex, t.offset);
      return true;
    }
  return false;
}

// ---- the update -------------------------------------------------------------------

void Animator::Update() {
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? engine::Time::unscaledDeltaTime()
                                                         : engine::Time::deltaTime());
}

// The transition is judged on the time reached by the previous update, and a newly entered state
// receives this update's dt in full.
void Animator::Advance(float dt) {
  if (!ctrl_ || state_ < 0) return;
  TakeTransition();
  const AnimationClip* c = clip();
  // Read after the transition, because Enter replaces time_.
  float from = time_;
  // A negative speed product counts as zero, so time stands still rather than running backwards.
  time_ += std::max(0.0f, dt * speed * ctrl_->states[state_].speed);
  bool inclusive = fresh_;
  // Cleared before events are sent, so that a receiver calling Play can set it again for the new
  // state.
  fresh_ = false;
  // A state without a clip still had its time advanced above, which its exit times depend on.
  if (!c) return;
  ApplyPose();
  FireEvents(from, time_, inclusive);
}

// Forgets the targets of every clip but looks up only the current clip's. The others are bound
// when their state is entered. Time and parameters are kept.
void Animator::Rebind() {
  bindings_.clear();
  if (ctrl_ && state_ >= 0 && ctrl_->states[state_].clipIndex >= 0) Bind(ctrl_->states[state_].clipIndex);
}

void Animator::Bind(int clipIndex) {
  if (bindings_.size() < ctrl_->clips.size()) bindings_.resize(ctrl_->clips.size());
  auto& list = bindings_[clipIndex];
  const AnimationClip& c = ctrl_->clips[clipIndex];
  if (list.size() != c.tracks.size()) list.assign(c.tracks.size(), {});
  // Tracks that found nothing are tried again at every entry: their objects may come later.
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimationTrack& tr = c.tracks[i];
    Binding& b = list[i];
    if (b.bound) continue;
    // An empty path means the animator's own object.
    engine::GameObject* o = tr.path.empty() ? &gameObject() : gameObject().Find(tr.path);
    engine::Component* comp = nullptr;
    // A property without a find function belongs to the object itself, so no component is needed.
    if (o && tr.target->find) comp = tr.target->find(*o);
    if (!o || (tr.target->find && !comp)) {
      std::string what = !o ? "no object '" + tr.path + "'" : "no " + tr.component + " on '" + o->name() + "'";
      std::string key = "bind:" + c.name + ":" + std::to_string(i);
      // The key names the clip and track, so a target that stays missing is reported once although
      // the search is repeated.
      if (warned_.insert(key).second)
        engine::Log::Warning("Animator on '" + gameObject().name() + "': clip '" + c.name + "': " + what);
      continue;
    }
    b.object = o;
    b.component = comp;
    b.bound = true;
  }
}

void Animator::ApplyPose() {
  const AnimationClip* c = clip();
  if (!c) return;
  int ci = ctrl_->states[state_].clipIndex;
  if (static_cast<int>(bindings_.size()) <= ci) return;
  const auto& list = bindings_[ci];
  float t = c->LocalTime(time_);
  for (size_t i = 0; i < c->tracks.size() && i < list.size(); ++i) {
    const Binding& b = list[i];
    if (!b.bound) continue;
    engine::GameObject* o = b.object.get();
    engine::Component* comp = b.component.get();
    const AnimationTrack& tr = c->tracks[i];
    // A target can vanish after it was bound, and its track is then skipped.
    if (!o || (tr.target->find && !comp)) continue;
    float value[kMaxChannels] = {0, 0, 0, 0};
    if (tr.channel >= 0) {
      // A single-channel track reads the whole property, replaces one float and writes everything
      // back. Channel 1 of localPosition changes y and keeps x and z, and tracks on different
      // channels add up because each reads afresh.
      tr.target->get(*o, comp, value);
      tr.Sample(t, &value[tr.channel]);
    } else {
      tr.Sample(t, value);
    }
    tr.target->set(*o, comp, value);
  }
}

// The window excludes from and includes to, so back-to-back updates do not fire an event twice.
// The inclusive flag adds from itself after a state is entered. Returns false when a receiver cut
// the run short.
bool Animator::FireEvents(float from, float to, bool inclusive) {
  const AnimationClip* c = clip();
  if (!c || c->events.empty() || to < from) return true;
  // The first moment at or after `from` at which each event falls; at most once per update.
  struct Due {
    float at;
    const AnimationEvent* e;
  };
  std::vector<Due> due;
  for (const auto& e : c->events) {
    float at = e.time;
    if (c->loop && c->length > 0) {
      // With length 2, an event at 0.5 and a window from 3.8 to 4.6, this gives 2.5, which is
      // already past. One more length makes 4.5, and the event fires.
      at = std::floor(from / c->length) * c->length + e.time;
      if (at < from || (at == from && !inclusive)) at += c->length;
    } else if (at < from || (at == from && !inclusive)) {
      continue;
    }
    if (at <= to) due.push_back({at, &e});
  }
  // Wrapping can reverse the clip's order: from 1.8 in a 2 s loop, events at 0.1 and 1.9 fall due
  // at 2.1 and 1.9.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  unsigned gen = generation_;
  auto self = engine::Ref<Animator>(this);
  for (const auto& d : due) {
    SendEvent(*d.e);
    // A receiver may change the state or destroy us: the rest belongs to a clip no longer playing.
    if (!self || !isActiveAndEnabled() || gen != generation_) return false;
  }
  return true;
}

void Animator::SendEvent(const AnimationEvent& e) {
  auto& reg = engine::Registry::Get();
  // Receivers are gathered before any call, since a called method may change the component list.
  // Each reference is then checked again just before its own call.
  std::vector<engine::Ref<engine::Component>> receivers;
  for (auto& comp : gameObject().components())
    if (comp->alive() && reg.HasMethod(comp->typeName(), e.function)) receivers.emplace_back(comp.get());
  if (receivers.empty()) {
    if (warned_.insert("event:" + e.function).second)
      engine::Log::Error("Animation event '" + e.function + "' on '" + gameObject().name() + "' has no receiver");
    return;
  }
  for (auto& r : receivers)
    if (engine::Component* comp = r.get()) reg.Call(*comp, e.function, e.arg.value);
}

}  // namespace anim
