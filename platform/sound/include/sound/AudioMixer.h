// Mixers: a tree of named groups, each with a gain, and exposed parameters bound to
// group gains. A mixer is a designer asset (a JSON resource) and one instance per path is
// shared by everyone who loads it, so a parameter set by one caller is heard on every
// channel routed through that mixer.
//
// Resources/Audio/MainMixer.json:
//   {
//     "groups": [
//       {"name": "Master"},
//       {"name": "Music", "parent": "Master"},
//       {"name": "SFX", "parent": "Master", "volume": 0.8}
//     ],
//     "exposedParameters": [
//       {"name": "MusicVolume", "group": "Music"},
//       {"name": "SFXVolume", "group": "SFX", "unit": "linear"}
//     ]
//   }
//
// A group's "volume" is its initial linear gain (1 by default); the group without a parent
// is the master. A parameter's "unit" says how its value becomes the group's gain:
// "linear" (the default: the value is the gain, 0 silent, 1 unchanged; below 0 counts as 0)
// or "dB" (an attenuation in decibels: 0 unchanged, -80 and below silent).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldsFwd.h"

namespace sound {

class AudioMixer;
using AudioMixerPtr = std::shared_ptr<AudioMixer>;

enum class ParameterUnit { Linear, Decibels };

class AudioMixer {
 public:
  // The mixer asset at a resource path ("Audio/MainMixer"), shared per path until the
  // process state is reset. nullptr (and a log line) when missing or not a mixer.
  // Faulty entries (unknown parent or group, duplicates) are logged and left out.
  static AudioMixerPtr Load(const std::string& path);
  // A mixer from its JSON description; problems are appended to `errors` when given.
  static AudioMixerPtr FromJson(const engine::Json& j, std::string name, std::vector<std::string>* errors = nullptr);
  static void ClearCache();

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

  // Sets an exposed parameter to `value`, unchanged (its unit decides the group's gain).
  // False, and nothing changes, for a parameter the mixer does not expose.
  bool SetFloat(std::string_view parameter, float value);
  // The parameter's current value; false, `value` untouched, when not exposed.
  bool GetFloat(std::string_view parameter, float& value) const;
  // Puts a parameter back to its initial value; false when not exposed.
  bool ClearFloat(std::string_view parameter);

  bool HasGroup(std::string_view group) const;
  // The gain heard through `group`: its own gain times every parent's. The master's gain
  // for an empty or unknown name.
  float GroupGain(std::string_view group) const;
  std::vector<std::string> groupNames() const;
  std::vector<std::string> parameterNames() const;
  // Grows on every change of a gain, so channels can tell when to recompute their volume.
  unsigned version() const { return version_; }

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float gain = 1;
  };
  struct Parameter {
    std::string name;
    int group = 0;
    ParameterUnit unit = ParameterUnit::Linear;
    float value = 1;
    float initial = 1;
  };
  const Group* FindGroup(std::string_view name) const;
  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;
  void Apply(Parameter& p);

  std::string name_;
  std::string path_;
  std::vector<Group> groups_;  // the master first
  std::vector<Parameter> parameters_;
  unsigned version_ = 0;
};

}  // namespace sound

namespace engine {

template <>
struct FieldIO<sound::AudioMixerPtr> {
  // A resource path string, or null for no mixer; a path that finds no mixer is an error
  // and leaves the field unchanged.
  static bool Read(const Json& j, sound::AudioMixerPtr& v, ReadContext& c);
  static OrderedJson Write(const sound::AudioMixerPtr& v, WriteContext&);
};

}  // namespace engine
