/*
 * Builds a tree of gain groups from JSON and lets exposed parameters change those gains at run
 * time. FromJson places the master first and each other group after its parent, then binds
 * parameters to groups by index; GroupGain relies on that order when it multiplies its way up to
 * the master. SetFloat and ClearFloat both go through Apply, which converts the value to a gain
 * and raises the version that tells listeners to recompute. Load adds a cache, so callers with the
 * same path share one mixer and hear each other's changes.
 */
#include "sound/AudioMixer.h"

#include <cmath>
#include <map>
#include <span>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"

namespace sound {

constexpr engine::EnumName<ParameterUnit> kUnitNames[] = {
    {ParameterUnit::Linear, "linear"},
    {ParameterUnit::Decibels, "dB"},
};
// The argument is unused; its type alone selects this overload for ParameterUnit.
constexpr std::span<const engine::EnumName<ParameterUnit>> EnumNames(ParameterUnit) { return kUnitNames; }

namespace {

// The asset's records, read with the engine's field mapping.
struct GroupDef {
  // An empty parent is what marks a group as the master.
  std::string name;
  std::string parent;
  float volume = 1;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("parent", parent);
    v("volume", volume);
  }
};
struct ParameterDef {
  std::string name;
  std::string group;
  ParameterUnit unit = ParameterUnit::Linear;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("group", group);
    v("unit", unit);
  }
};
struct MixerDef {
  std::vector<GroupDef> groups;
  std::vector<ParameterDef> exposedParameters;
  template <class V>
  void VisitFields(V& v) {
    v("groups", groups);
    v("exposedParameters", exposedParameters);
  }
};

// The bottom of the decibel scale: GainOf treats it and anything lower as zero gain, and ValueOf
// returns it for zero gain, which has no logarithm.
constexpr float kSilentDb = -80.0f;

// In decibels -20 gives 10^(-20/20) = 0.1, and -80 gives exactly 0 instead of 0.0001. A negative
// linear value gives 0.
float GainOf(ParameterUnit unit, float value) {
  if (unit == ParameterUnit::Decibels) return value <= kSilentDb ? 0.0f : std::pow(10.0f, value / 20.0f);
  return value < 0 ? 0.0f : value;
}
// The inverse of GainOf, used to find a parameter's starting value: a gain of 0.1 gives -20 in
// decibels.
float ValueOf(ParameterUnit unit, float gain) {
  if (unit == ParameterUnit::Decibels) return gain <= 0 ? kSilentDb : 20.0f * std::log10(gain);
  return gain;
}

std::map<std::string, AudioMixerPtr, std::less<>>& Cache() {
  static std::map<std::string, AudioMixerPtr, std::less<>> c;
  return c;
}
ENGINE_ON_PROCESS_RESET([] { Cache().clear(); });

}  // namespace

// Returns nullptr just for JSON that is not an object. Otherwise faulty entries are skipped and
// the mixer is still returned, with the problems from reading the record and from the checks below
// collected in ctx.errors.
AudioMixerPtr AudioMixer::FromJson(const engine::Json& j, std::string name, std::vector<std::string>* errors) {
  if (!j.is_object()) {
    if (errors) errors->push_back("expected an object");
    return nullptr;
  }
  engine::ReadContext ctx;
  ctx.reportUnknown = true;
  MixerDef def;
  engine::ReadRecord(j, def, ctx);
  auto m = std::make_shared<AudioMixer>();
  m->name_ = std::move(name);
  auto fail = [&](const std::string& what) { ctx.errors.push_back(what); };

  // The master first, then the others in the order of the file as long as their parent is
  // known; whatever is left points at a missing group or into a cycle.
  for (const auto& g : def.groups)
    if (g.parent.empty()) {
      if (m->groups_.empty()) m->groups_.push_back({g.name, -1, g.volume < 0 ? 0.0f : g.volume});
      else fail("group '" + g.name + "': a second group without a parent");
    }
  // Without a master in the file one is made up, so groups_ is never empty and index 0 is always
  // the master. Groups that name "Master" as their parent still find it.
  if (m->groups_.empty()) m->groups_.push_back({"Master", -1, 1.0f});
  std::vector<const GroupDef*> pending;
  for (const auto& g : def.groups)
    if (!g.parent.empty()) pending.push_back(&g);
  // Repeats until a pass places nothing. If the file lists B (parent A) before A (parent Master),
  // the first pass places A and the second B. A parent therefore has a lower index than its
  // children, which rules out cycles among the placed groups.
  for (bool progress = true; progress && !pending.empty();) {
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const GroupDef& g = **it;
      // The first group placed under a name keeps it, which need not be the first in the file.
      if (m->FindGroup(g.name)) {
        fail("group '" + g.name + "': the name is taken");
        it = pending.erase(it);
        continue;
      }
      int parent = -1;
      // The parent is kept as an index because groups_ still grows, and a pointer into it could
      // dangle.
      for (size_t i = 0; i < m->groups_.size(); ++i)
        if (m->groups_[i].name == g.parent) parent = static_cast<int>(i);
      if (parent < 0) {
        ++it;
        continue;
      }
      m->groups_.push_back({g.name, parent, g.volume < 0 ? 0.0f : g.volume});
      it = pending.erase(it);
      progress = true;
    }
  }
  for (const GroupDef* g : pending) fail("group '" + g->name + "': no parent group '" + g->parent + "'");

  for (const auto& p : def.exposedParameters) {
    int group = -1;
    for (size_t i = 0; i < m->groups_.size(); ++i)
      if (m->groups_[i].name == p.group) group = static_cast<int>(i);
    if (group < 0) {
      fail("parameter '" + p.name + "': no group '" + p.group + "'");
    } else if (p.name.empty() || m->FindParameter(p.name)) {
      fail("parameter '" + p.name + "': the name is empty or taken");
    } else {
      // The starting value is worked back from the group's volume, so exposing a parameter does
      // not alter the sound: a volume of 0.5 starts at 0.5 when linear and at about -6.02 in dB.
      float value = ValueOf(p.unit, m->groups_[static_cast<size_t>(group)].gain);
      m->parameters_.push_back({p.name, group, p.unit, value, value});
    }
  }
  if (errors) errors->insert(errors->end(), ctx.errors.begin(), ctx.errors.end());
  return m;
}

AudioMixerPtr AudioMixer::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  AudioMixerPtr mixer;
  if (const engine::Json* j = engine::Resources::LoadJson(path)) {
    std::vector<std::string> errors;
    // The name is the part after the last slash, "MainMixer" for "Audio/MainMixer". Without a
    // slash, npos + 1 wraps to 0 and the whole path is taken.
    mixer = FromJson(*j, path.substr(path.find_last_of('/') + 1), &errors);
    for (const auto& e : errors) engine::Log::Error("Audio mixer '" + path + "': " + e);
    if (mixer) mixer->path_ = path;
  } else {
    engine::Log::Warning("Audio mixer '" + path + "' was not found");
  }
  // Failures are cached as null, so they are logged once and not retried until the cache is
  // cleared.
  cache.emplace(path, mixer);
  return mixer;
}

void AudioMixer::ClearCache() { Cache().clear(); }

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  // The cast only avoids a second copy of the search; the other overload changes nothing.
  return const_cast<AudioMixer*>(this)->FindParameter(name);
}

// Replaces the group's gain outright, so of two parameters bound to one group the last one applied
// wins. The version rises even when the gain comes out the same.
void AudioMixer::Apply(Parameter& p) {
  groups_[static_cast<size_t>(p.group)].gain = GainOf(p.unit, p.value);
  ++version_;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  Parameter* p = FindParameter(parameter);
  // NaN and infinities are refused as well, since such a gain would spread to every group below
  // this one.
  if (!p || !std::isfinite(value)) return false;
  p->value = value;
  Apply(*p);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  value = p->value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  Parameter* p = FindParameter(parameter);
  if (!p) return false;
  p->value = p->initial;
  Apply(*p);
  return true;
}

bool AudioMixer::HasGroup(std::string_view group) const { return FindGroup(group) != nullptr; }

float AudioMixer::GroupGain(std::string_view group) const {
  const Group* g = FindGroup(group);
  // Needs at least one group, which FromJson guarantees.
  if (!g) g = &groups_.front();
  float gain = 1;
  // Multiplies up to the master: a group at 0.8 under a master at 0.5 is heard at 0.4. It ends
  // because each step goes to a lower index.
  for (;;) {
    gain *= g->gain;
    if (g->parent < 0) break;
    g = &groups_[static_cast<size_t>(g->parent)];
  }
  return gain;
}

// Master first, then the order in which FromJson placed the groups, which can differ from the
// file's.
std::vector<std::string> AudioMixer::groupNames() const {
  std::vector<std::string> out;
  for (const auto& g : groups_) out.push_back(g.name);
  return out;
}

std::vector<std::string> AudioMixer::parameterNames() const {
  std::vector<std::string> out;
  for (const auto& p : parameters_) out.push_back(p.name);
  return out;
}

}  // namespace sound

namespace engine {

bool FieldIO<sound::AudioMixerPtr>::Read(const Json& j, sound::AudioMixerPtr& v, ReadContext& c) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return c.Error("expected a resource path"), false;
  // The field gets the shared instance for that path, not a copy of its own.
  auto mixer = sound::AudioMixer::Load(j.get<std::string>());
  if (!mixer) return c.Error("no audio mixer at '" + j.get<std::string>() + "'"), false;
  v = std::move(mixer);
  return true;
}

OrderedJson FieldIO<sound::AudioMixerPtr>::Write(const sound::AudioMixerPtr& v, WriteContext&) {
  // Only Load sets a path, so a mixer made directly with FromJson is written as null.
  if (!v || v->path().empty()) return nullptr;
  return v->path();
}

}  // namespace engine

