// The properties an animation track may drive, per component type.
//
// A property is a row of 1 to 4 floats read from and written to one component (or to
// the object itself, for the pseudo types "Transform" and "GameObject"). Modules and the
// game add their own at static initialisation:
//
//   static const bool kReg = anim::AnimatableProperties::Get().Add<Wing>(
//       "flap", 1, [](const Wing& w, float* v) { v[0] = w.flap; },
//       [](Wing& w, const float* v) { w.flap = v[0]; });
//
// A track names the property as registered, optionally with one channel picked out by
// a suffix: "localPosition.y", "color.a" (x y z w or r g b a).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace anim {

inline constexpr int kMaxChannels = 4;

struct AnimatableProperty {
  int channels = 1;
  bool discrete = false;  // flags: stepped from key to key, never interpolated
  // The component carrying the property; empty for the object's own properties.
  std::function<engine::Component*(engine::GameObject&)> find;
  std::function<void(engine::GameObject&, engine::Component*, float* out)> get;
  std::function<void(engine::GameObject&, engine::Component*, const float* in)> set;
};

class AnimatableProperties {
 public:
  static AnimatableProperties& Get();

  // A property of components of type C (and of types derived from it).
  template <class C>
  bool Add(std::string_view property, int channels, std::function<void(const C&, float*)> get,
           std::function<void(C&, const float*)> set, bool discrete = false) {
    AnimatableProperty p;
    p.channels = channels;
    p.discrete = discrete;
    p.find = [](engine::GameObject& o) -> engine::Component* { return o.GetComponent<C>(); };
    p.get = [get](engine::GameObject&, engine::Component* c, float* out) { get(static_cast<const C&>(*c), out); };
    p.set = [set](engine::GameObject&, engine::Component* c, const float* in) { set(static_cast<C&>(*c), in); };
    return Add(std::string(C::TypeName), property, std::move(p));
  }
  // A property of the object itself, under a pseudo type name ("Transform", "GameObject").
  bool AddObjectProperty(std::string_view type, std::string_view property, int channels,
                         std::function<void(const engine::GameObject&, float*)> get,
                         std::function<void(engine::GameObject&, const float*)> set, bool discrete = false);
  bool Add(std::string type, std::string_view property, AnimatableProperty p);

  const AnimatableProperty* Find(std::string_view type, std::string_view property) const;

 private:
  std::map<std::string, AnimatableProperty, std::less<>> props_;  // "Type.property"
};

// Resolves a track's property name: the registered property and the single channel it
// names (-1: all of them). Null when unknown.
const AnimatableProperty* FindTrackProperty(std::string_view type, std::string_view property, int& channel);

}  // namespace anim
