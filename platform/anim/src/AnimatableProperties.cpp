/*
 * Keeps the process-wide table of animatable properties under "Type.property" keys and resolves
 * the names tracks use. Component and object properties both enter through the same checked Add.
 * FindTrackProperty builds on Find and adds the channel suffix.
 */
#include "anim/AnimatableProperties.h"

#include "engine/Log.h"

namespace anim {

// Built on first use, so registrations running at static initialisation in other source files find
// it ready.
AnimatableProperties& AnimatableProperties::Get() {
  static AnimatableProperties r;
  return r;
}

// An empty `find` is accepted, as object properties have none. On a duplicate key the first
// registration stays.
bool AnimatableProperties::Add(std::string type, std::string_view property, AnimatableProperty p) {
  if (p.channels < 1 || p.channels > kMaxChannels || !p.get || !p.set) {
    engine::Log::Error("Animatable property " + type + "." + std::string(property) + " is malformed");
    return false;
  }
  std::string key = type + "." + std::string(property);
  if (!props_.emplace(key, std::move(p)).second) {
    engine::Log::Error("Animatable property registered twice: " + key);
    return false;
  }
  return true;
}

bool AnimatableProperties::AddObjectProperty(std::string_view type, std::string_view property, int channels,
                                             std::function<void(const engine::GameObject&, float*)> get,
                                             std::function<void(engine::GameObject&, const float*)> set,
                                             bool discrete) {
  AnimatableProperty p;
  p.channels = channels;
  p.discrete = discrete;
  p.get = [get](engine::GameObject& o, engine::Component*, float* out) { get(o, out); };
  p.set = [set](engine::GameObject& o, engine::Component*, const float* in) { set(o, in); };
  return Add(std::string(type), property, std::move(p));
}

// The pointer stays valid as more properties are added, since map nodes do not move.
const AnimatableProperty* AnimatableProperties::Find(std::string_view type, std::string_view property) const {
  std::string key;
  key.reserve(type.size() + property.size() + 1);
  key.append(type).append(".").append(property);
  auto it = props_.find(key);
  return it == props_.end() ? nullptr : &it->second;
}

namespace {
int ChannelOf(std::string_view suffix) {
  if (suffix.size() != 1) return -1;
  switch (suffix[0]) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}
}  // namespace

// The full name is tried first, so a registered name containing a dot wins over a suffix. With a
// three-channel "localPosition", "localPosition.y" gives channel 1, while "localPosition.w" would
// be channel 3 and yields null.
const AnimatableProperty* FindTrackProperty(std::string_view type, std::string_view property, int& channel) {
  auto& reg = AnimatableProperties::Get();
  channel = -1;
  if (const AnimatableProperty* p = reg.Find(type, property)) return p;
  size_t dot = property.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  int ch = ChannelOf(property.substr(dot + 1));
  const AnimatableProperty* p = reg.Find(type, property.substr(0, dot));
  if (!p || ch < 0 || ch >= p->channels) return nullptr;
  channel = ch;
  return p;
}

}  // namespace anim
