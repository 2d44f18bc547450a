/*
 * Readies loaded clips for playback, samples their tracks at a given time, and converts key values
 * and event arguments to and from JSON. Prepare comes first: it resolves each track's target,
 * drops tracks that cannot play, and sorts keys and events, and Sample's search relies on that
 * order. LocalTime maps a running time into the clip, and its result is what a player hands to
 * Sample.
 */
#include "anim/AnimationClip.h"

#include <algorithm>
#include <cstdio>

#include "engine/Fields.h"

namespace anim {

// Writes width() floats to out, or nothing at all when there are no keys, so the caller's buffer
// keeps what it held. Outside the keyed range the nearest end key is held.
void AnimationTrack::Sample(float t, float* out) const {
  int n = width();
  if (keys.empty() || n == 0) return;
  auto copy = [&](const Keyframe& k) {
    for (int i = 0; i < n; ++i) out[i] = k.value.v[i];
  };
  if (t <= keys.front().time) return copy(keys.front());
  // After these two returns t lies strictly between the first and last key times, so the search
  // below finds neither begin() nor end(), and both next and next - 1 can be read.
  if (t >= keys.back().time) return copy(keys.back());
  // The first key after t; keys are few, a binary search keeps long tracks cheap too.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  // A discrete property keeps the earlier key's value until the next key's time is reached.
  if (target && target->discrete) return copy(a);
  float span = b.time - a.time;
  // With keys 10 at 1 s and 20 at 3 s, t = 1.5 gives f = 0.25 and a value of 12.5.
  float f = span > 0 ? (t - a.time) / span : 1.0f;
  for (int i = 0; i < n; ++i) out[i] = a.value.v[i] + (b.value.v[i] - a.value.v[i]) * f;
}

void AnimationClip::Prepare(std::vector<std::string>& errors) {
  float last = 0;
  std::vector<AnimationTrack> kept;
  for (size_t i = 0; i < tracks.size(); ++i) {
    AnimationTrack& tr = tracks[i];
    std::string where = "clip '" + name + "' track " + std::to_string(i) + ": ";
    tr.target = FindTrackProperty(tr.component, tr.property, tr.channel);
    if (!tr.target) {
      errors.push_back(where + "no animatable property " + tr.component + "." + tr.property);
      continue;
    }
    if (tr.keys.empty()) {
      errors.push_back(where + "no keys");
      continue;
    }
    // One key of the wrong size drops the whole track, because Sample reads width() values from
    // whichever key it lands on.
    bool ok = true;
    for (auto& k : tr.keys)
      if (k.value.count != tr.width()) {
        errors.push_back(where + "a key has " + std::to_string(k.value.count) + " values, the property takes " +
                         std::to_string(tr.width()));
        ok = false;
        break;
      }
    if (!ok) continue;
    // Stable, so keys sharing a time keep their file order. With keys at 0, 1, 1 and 2, sampling
    // at 1 starts from the second of the pair, which gives a clean jump.
    std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    last = std::max(last, tr.keys.back().time);
    kept.push_back(std::move(tr));
  }
  tracks = std::move(kept);
  std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (auto& e : events) {
    if (e.function.empty()) errors.push_back("clip '" + name + "': an event without a function");
    last = std::max(last, e.time);
  }
  // A negative length asks for the time of the last key or event. As last starts at 0, the length
  // is never negative afterwards, which the clamp below needs. With a length of 2, an event at 2.5
  // moves to 2.
  if (length < 0) length = last;
  for (auto& e : events) e.time = std::clamp(e.time, 0.0f, length);
}

float AnimationClip::LocalTime(float time) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(time, 0.0f, length);
  // For a length of 2, a time of 5 gives 1 and -0.5 gives 1.5. A time of exactly 2 wraps to 0.
  float t = std::fmod(time, length);
  return t < 0 ? t + length : t;
}

}  // namespace anim

// Fills a local value first and assigns v only on success, so a failed read leaves v as it was.
bool engine::FieldIO<anim::KeyValue>::Read(const Json& j, anim::KeyValue& v, ReadContext& c) {
  anim::KeyValue out;
  if (j.is_number()) {
    out.v[0] = j.get<float>();
    out.count = 1;
  } else if (j.is_boolean()) {
    out.v[0] = j.get<bool>() ? 1.0f : 0.0f;
    out.count = 1;
  } else if (j.is_string()) {
    Color col;
    if (!FieldIO<Color>::Read(j, col, c)) return false;
    out.v = {col.r, col.g, col.b, col.a};
    out.count = 4;
  } else if (j.is_array() && !j.empty() && j.size() <= anim::kMaxChannels) {
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return c.Error("expected numbers"), false;
      out.v[i] = j[i].get<float>();
    }
    out.count = static_cast<int>(j.size());
  } else {
    return c.Error("expected a number, true/false, a colour or up to 4 numbers"), false;
  }
  v = out;
  return true;
}

// A single value is written as a bare number and several as an array, so a key read from true
// comes back as 1 and a colour text as four numbers.
engine::OrderedJson engine::FieldIO<anim::KeyValue>::Write(const anim::KeyValue& v, WriteContext&) {
  if (v.count == 1) return FloatForJson(v.v[0]);
  OrderedJson a = OrderedJson::array();
  for (int i = 0; i < v.count; ++i) a.push_back(FloatForJson(v.v[i]));
  return a;
}

bool engine::FieldIO<anim::EventArg>::Read(const Json& j, anim::EventArg& v, ReadContext& c) {
  if (j.is_null())
    v.value = std::monostate{};
  else if (j.is_boolean())
    v.value = j.get<bool>();
  else if (j.is_number_integer())
    v.value = j.get<int>();
  else if (j.is_number())
    v.value = j.get<float>();
  else if (j.is_string())
    v.value = j.get<std::string>();
  else
    return c.Error("expected a number, true/false or a text"), false;
  return true;
}

engine::OrderedJson engine::FieldIO<anim::EventArg>::Write(const anim::EventArg& v, WriteContext&) {
  return std::visit(
      [](auto&& x) -> OrderedJson {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<X, float>)
          return FloatForJson(x);
        else
          return x;
      },
      v.value);
}
