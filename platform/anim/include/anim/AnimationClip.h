// Animation clips: keyed tracks over the properties of an object and of its children,
// and events that call an operation by name at given times.
//
//   { "name": "Cover", "length": 0.5, "loop": false,
//     "tracks": [ { "path": "Canvas/Cover", "component": "Image", "property": "color.a",
//                   "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ] } ],
//     "events": [ { "time": 0.5, "function": "OnFadeCompleted" } ] }
//
// "path" is relative to the animator's object (empty: the object itself); "component"
// is a component type or "Transform" (the default) or "GameObject"; key values are a
// number, true/false, a list of up to four numbers, or a colour "#rrggbb[aa]".
// Between keys values are interpolated linearly (flags step); before the first key the
// first value holds, after the last the last.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "anim/AnimatableProperties.h"
#include "engine/FieldsFwd.h"
#include "engine/Methods.h"

namespace anim {

struct KeyValue {
  std::array<float, kMaxChannels> v{};
  int count = 0;
};

struct Keyframe {
  float time = 0;
  KeyValue value;
  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("value", value);
  }
};

struct AnimationTrack {
  std::string path;
  std::string component = "Transform";
  std::string property;
  std::vector<Keyframe> keys;  // sorted by time once loaded

  template <class V>
  void VisitFields(V& v) {
    v("path", path);
    v("component", component);
    v("property", property);
    v("keys", keys);
  }

  // Resolved when the clip is loaded.
  const AnimatableProperty* target = nullptr;
  int channel = -1;  // one channel of the property, or -1 for all
  int width() const { return channel >= 0 ? 1 : (target ? target->channels : 0); }

  // The track's value at time t (width() floats).
  void Sample(float t, float* out) const;
};

// The optional argument of an event's operation: a number, true/false or a text.
struct EventArg {
  engine::MethodArg value;
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  EventArg arg;
  template <class V>
  void VisitFields(V& v) {
    v("time", time);
    v("function", function);
    v("arg", arg);
  }
};

struct AnimationClip {
  std::string name;
  float length = -1;  // < 0 in the file: the last key or event
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time once loaded

  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("length", length);
    v("loop", loop);
    v("tracks", tracks);
    v("events", events);
  }

  // Sorts keys and events, resolves the tracks' properties and fixes the length.
  // Problems go to `errors`; unusable tracks are dropped.
  void Prepare(std::vector<std::string>& errors);
  // Where a state that has played for `time` seconds stands in the clip.
  float LocalTime(float time) const;
};

}  // namespace anim

template <>
struct engine::FieldIO<anim::KeyValue> {
  static bool Read(const Json& j, anim::KeyValue& v, ReadContext& c);
  static OrderedJson Write(const anim::KeyValue& v, WriteContext& c);
};

template <>
struct engine::FieldIO<anim::EventArg> {
  static bool Read(const Json& j, anim::EventArg& v, ReadContext& c);
  static OrderedJson Write(const anim::EventArg& v, WriteContext& c);
};
