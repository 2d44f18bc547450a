// The world: scenes, objects, the frame loop, time, routines and the modules' systems.
//
// One frame (Tick):
//   1. clock read; scaled and unscaled frame time
//   2. a pending scene load or activation is carried out
//   3. systems' PreUpdate (input)
//   4. pending Start calls
//   5. zero or more fixed steps: FixedUpdate, then systems' FixedStep (physics, contacts)
//   6. Update
//   7. repeating calls, then routines
//   8. LateUpdate, then repeating calls started this frame that are already due,
//      then systems' LateUpdate (animation, layout)
//   9. deferred destruction
//  10. systems' Render
// A hook that throws is logged as an error and the frame goes on.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

// A module's per-frame service (physics, renderer, audio, input...).
class System {
 public:
  virtual ~System() = default;
  virtual void PreUpdate() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void LateUpdate() {}
  virtual void Render() {}
  // Called after a scene's objects were destroyed by a scene load.
  virtual void OnSceneUnloaded() {}
  // Called once a loaded scene's objects are built, before its first frame.
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

struct WorldConfig {
  Clock* clock = nullptr;     // not owned; nullptr: a system clock
  Clock* wallClock = nullptr; // not owned; seconds since 1970; nullptr: the system's calendar
  bool headless = false;      // no window, no audio device
  std::string dataDir;        // persistent data folder; empty: the XDG data folder
  std::vector<std::string> assetRoots;  // empty: the built-in asset folders
};

namespace detail {
// A value of any type held by a world.
struct WorldStateBase {
  virtual ~WorldStateBase() = default;
};
template <class T>
struct WorldStateBox final : WorldStateBase {
  T value{};
};
// Each type of world state gets a small number of its own, so finding it is one index.
std::size_t NextWorldStateSlot();
template <class T>
std::size_t WorldStateSlot() {
  static const std::size_t slot = NextWorldStateSlot();
  return slot;
}
}  // namespace detail

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  static World& Get();
  // The newest world, and any world in its Tick, is the current one; this makes this one
  // current until then (several worlds side by side in one process).
  void MakeCurrent();

  const WorldConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }
  Clock& clock() const { return *clock_; }
  Clock& wallClock() const { return *wallClock_; }

  // Runs one frame.
  void Tick();

  // Systems: one per type, created on first request.
  template <class T, class... Args>
  T& GetOrAddSystem(Args&&... args) {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = sys.get();
    systemIndex_[typeid(T)] = raw;
    systems_.push_back(std::move(sys));
    return *raw;
  }
  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // State of the layers above the engine (the game's session, save record, settings): one
  // value-initialised T per type, made on first request and dropped with the world after
  // its objects, so two worlds never share it and a new world starts afresh. Frame thread
  // only, like the rest of the world.
  template <class T>
  T& State() {
    const std::size_t slot = detail::WorldStateSlot<T>();
    if (slot < states_.size() && states_[slot]) return static_cast<detail::WorldStateBox<T>&>(*states_[slot]).value;
    return static_cast<detail::WorldStateBox<T>&>(AddState(slot, std::make_unique<detail::WorldStateBox<T>>())).value;
  }
  // The T this world holds, or null when nothing asked for it yet.
  template <class T>
  T* FindState() const {
    const std::size_t slot = detail::WorldStateSlot<T>();
    if (slot >= states_.size() || !states_[slot]) return nullptr;
    return &static_cast<detail::WorldStateBox<T>&>(*states_[slot]).value;
  }

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Starts the hooks of an object built with building=true (and of its children).
  void Activate(GameObject* root);
  // Creates an object whose hooks wait for Activate (used while building from data).
  GameObject* CreateObjectForBuild(std::string name, GameObject* parent, Scene* scene);
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* obj);
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(GameObject* obj);

  // Scenes.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Replaces the active scene at the start of the next frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  Event<SceneInfo, SceneInfo> activeSceneChanged;
  // Builder for a scene by name; the default reads assets/scenes/<name>.json.
  using SceneBuilder = std::function<bool(const std::string& name, Scene& into)>;
  void SetSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
  // Carries out a pending load now (used by tools and tests before the first frame).
  void FlushSceneLoad();

  // Queries over the loaded scenes (active, then persistent), each in hierarchy order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects([&](GameObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return false;
      found = o.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    auto take = [&](GameObject& o) {
      for (auto& c : o.components())
        if (c->alive())
          if (auto* t = GameObject::As<T>(c.get())) out.push_back(t);
    };
    for (Scene* s : {active_.get(), persistent_.get()})
      for (size_t i = 0; i < s->roots().size(); ++i)
        if (includeInactive)
          VisitTree(*s->roots()[i], [&](GameObject& o) { return take(o), false; });
        else
          VisitActiveTree(*s->roots()[i], take);
    return out;
  }
  // Calls fn(GameObject&) for every live object, parents before children, until it
  // returns true; true when it stopped early.
  template <class F>
  bool VisitObjects(F&& fn) const {
    for (Scene* s : {active_.get(), persistent_.get()})
      for (size_t i = 0; i < s->roots().size(); ++i)
        if (VisitTree(*s->roots()[i], fn)) return true;
    return false;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindObjectByName(std::string_view name) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // Time (see Time.h for the static view).
  float timeScale = 1.0f;
  // Inside FixedUpdate and the systems' fixed steps: the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  int frameCount() const { return frameCount_; }
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;

  // The frame clock's whole state: what a recorded stretch of frames must start from to be
  // played again exactly (the physics steps fall where they fell).
  struct ClockState {
    double time = 0, unscaledTime = 0, fixedAccumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    int frameCount = 0;
  };
  ClockState clockState() const;
  void RestoreClockState(const ClockState& s);
  // The real seconds the current frame took, unrounded (what the next frame's override takes).
  double rawFrameTime() const { return rawFrameTime_; }
  // The next frame takes exactly this many real seconds instead of the clock's reading
  // (the clock is still read, so the frame after continues from it).
  void OverrideNextFrameTime(double seconds) { nextFrameTime_ = seconds; hasNextFrameTime_ = true; }
  // Raised first in every frame, before the clock is read: a player of recorded input
  // sets the frame's time and presses its buttons here.
  Event<> frameBegins;

  // Routines and repeating calls that have not ended (diagnostics, tests).
  size_t routineCount() const;
  size_t repeatingCallCount() const;

  // Internal services for components.
  class Scheduler& scheduler() { return *scheduler_; }
  void OnComponentAttached(Component* c);
  void RunHooksForActivation(GameObject* obj);
  void RunHooksForDeactivation(GameObject* obj);

 private:
  template <class F>
  static bool VisitTree(GameObject& o, F&& fn) {
    if (!o.alive()) return false;
    if (fn(o)) return true;
    for (size_t i = 0; i < o.children().size(); ++i)
      if (VisitTree(*o.children()[i], fn)) return true;
    return false;
  }
  // The live objects active in the hierarchy: a hidden object's children are hidden too,
  // so its subtree is skipped (the shipped scenes keep most of their objects hidden).
  template <class F>
  static void VisitActiveTree(GameObject& o, F& fn) {
    if (!o.alive() || !o.activeInHierarchy()) return;
    fn(o);
    for (size_t i = 0; i < o.children().size(); ++i) VisitActiveTree(*o.children()[i], fn);
  }
  void ApplyPendingLoad();
  void ReplaceActiveScene(const std::string& name);
  void RunPendingStarts();
  void RunPerFrame(const std::vector<Component*>& list, void (Component::*hook)(), const char* name);
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);
  void DestroyNow(GameObject* obj);
  void DestroyTree(GameObject* obj);  // hooks and expiry; the caller detaches it
  void DestroyNow(Component* c);
  void FlushDestroyed();
  void DestroySceneObjects(Scene& s);
  detail::WorldStateBase& AddState(std::size_t slot, std::unique_ptr<detail::WorldStateBase> state);
  void DropStates();

  WorldConfig config_;
  std::unique_ptr<Clock> ownClock_;
  Clock* clock_ = nullptr;
  std::unique_ptr<Clock> ownWallClock_;
  Clock* wallClock_ = nullptr;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int nextSceneHandle_ = 1;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemIndex_;
  std::vector<std::unique_ptr<detail::WorldStateBase>> states_;  // by slot
  std::vector<std::size_t> stateOrder_;                           // slots in creation order
  std::unique_ptr<class Scheduler> scheduler_;
  SceneBuilder sceneBuilder_;

  std::vector<Component*> components_;  // every live component, in creation order
  // Those whose type has Update, FixedUpdate, LateUpdate, in the same order.
  std::vector<Component*> updating_, fixedUpdating_, lateUpdating_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed objects kept to frame end
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  bool componentsDirty_ = false;

  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  std::deque<std::shared_ptr<AsyncOperation>> asyncLoads_;  // the first one progresses
  std::vector<std::unique_ptr<Scene>> oldScenes_;

  double lastClock_ = 0;
  bool firstFrame_ = true;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  double rawFrameTime_ = 0;
  double nextFrameTime_ = 0;
  bool hasNextFrameTime_ = false;
  bool inFixedStep_ = false;
  int frameCount_ = 0;
};

// Free functions in the engine's usual style, acting on the current world.
inline GameObject* CreateObject(std::string name, GameObject* parent = nullptr) {
  return World::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(GameObject* o) { World::Get().Destroy(o); }
inline void Destroy(Component* c) { World::Get().Destroy(c); }
inline void DestroyImmediate(GameObject* o) { World::Get().DestroyImmediate(o); }
inline void DestroyImmediate(Component* c) { World::Get().DestroyImmediate(c); }
inline void DontDestroyOnLoad(GameObject* o) { World::Get().DontDestroyOnLoad(o); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Get().FindObjectsOfType<T>(includeInactive);
}
inline GameObject* FindWithTag(std::string_view tag) { return World::Get().FindWithTag(tag); }

}  // namespace engine
