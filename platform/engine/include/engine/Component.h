// Components and their lifecycle.
//
// Order of the hooks for one component:
//   Awake -> OnEnable            when its object is first active (at creation, or on first show)
//   Start                        once, before its first Update (at the latest next frame)
//   per frame: FixedUpdate (0..n per frame, with the physics steps), Update, LateUpdate
//   OnDisable                    when its object is hidden or the component disabled
//   OnDestroy                    when destroyed (after OnDisable if it was enabled)
// Hiding an object ends its routines (repeating calls go on, as timers do); showing it
// again calls OnEnable and resumes per-frame calls. Contacts reach only active objects.
// Disabling a component stops its per-frame calls but not its routines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Collision;
class Collider;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Type name as registered (the scene files' "type").
  virtual std::string_view typeName() const = 0;

  GameObject& gameObject() const { return *object_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // False once destroyed (immediately for DestroyImmediate, at frame end for Destroy).
  bool alive() const { return lifetime_.Alive(); }
  const Lifetime& lifetime() const { return lifetime_; }

  // Routines owned by this component (resumed once per frame after Update). Refused,
  // with a warning and an empty handle, while the object is hidden or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  // True while the routine has not finished and was not stopped.
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Repeating calls in scaled time: first call after `delay` (at once when delay is 0),
  // then every `rate` seconds; `key` names the call for CancelInvoke(key).
  void InvokeRepeating(std::string key, std::function<void()> fn, float delay, float rate);
  // A single call after `delay` scaled seconds.
  void Invoke(std::string key, std::function<void()> fn, float delay);
  void CancelInvoke(std::string_view key);
  void CancelInvoke();
  bool IsInvoking(std::string_view key) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Which per-frame hooks (FrameHook bits) its type overrides: the world calls a hook only
  // on the components that have it, so that hundreds of bodies and colliders cost nothing
  // per frame. ENGINE_COMPONENT fills it in; by default, all of them.
  virtual unsigned frameHooks() const { return ~0u; }

  // Contacts, delivered after the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  Lifetime lifetime_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable did not yet
  bool destroyPending_ = false;
  bool destroying_ = false;  // its destruction hooks are running
};

enum FrameHook : unsigned { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4 };

namespace detail {
// A hook is overridden when taking its address no longer names Component's.
template <class T>
constexpr unsigned FrameHooksOf() {
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdateHook;
  return hooks;
}
}  // namespace detail

}  // namespace engine

// Declares the registered type name of a component class.
#define ENGINE_COMPONENT(T)                                                                  \
 public:                                                                                     \
  static constexpr std::string_view TypeName = #T;                                           \
  std::string_view typeName() const override { return TypeName; }                           \
  unsigned frameHooks() const override { return ::engine::detail::FrameHooksOf<T>(); }       \
                                                                                             \
 private:
