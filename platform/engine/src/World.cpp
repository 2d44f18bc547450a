/*
 * Owns the objects, components and scenes of a running game and drives them one frame at a time
 * from Tick. Components enter through OnComponentAttached, which files them in lists by frame
 * hook, and the frame walks those lists. Destruction has two stages: hooks run and references
 * expire first, while the memory waits in graveyards until Tick ends, so raw pointers held during
 * a frame stay valid. Tick must flush destroyed objects out of the lists before it empties the
 * graveyards. Scene loads requested during a frame wait for the next ApplyPendingLoad, and the
 * services reach their world through one process-wide pointer.
 */
#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "Hooks.h"
#include "Scheduler.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Check.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"

namespace engine {

namespace {
// Set by the constructor, MakeCurrent, Tick and the destructor, so with two worlds the one that
// ticked last answers. Destroying a world leaves this null until another world ticks or is made
// current.
World* gCurrent = nullptr;
}

namespace detail {
// Each call hands out a new number for the whole process, and every world uses it as an index into
// its own states_. A world may therefore have empty slots for states it never made.
std::size_t NextWorldStateSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
double ScaledNow() { return World::Get().time(); }
double RealNow() { return World::Get().unscaledTime(); }
long long FrameNow() { return World::Get().frameCount(); }
}  // namespace detail

World* World::Current() { return gCurrent; }
World& World::Get() {
  ENGINE_REQUIRE(gCurrent != nullptr, "No current world: the engine's services need an engine::World");
  return *gCurrent;
}

void World::MakeCurrent() { gCurrent = this; }

World::World(WorldConfig config) : config_(std::move(config)) {
  gCurrent = this;
  ResetProcessState();
  if (config_.clock) {
    clock_ = config_.clock;
  } else {
    ownClock_ = std::make_unique<SystemClock>();
    clock_ = ownClock_.get();
  }
  // Primes the difference taken in the first Tick. Without it that frame would last as long as the
  // clock's whole reading, which for a steady clock may be hours.
  lastClock_ = clock_->Now();
  if (config_.wallClock) {
    wallClock_ = config_.wallClock;
  } else {
    ownWallClock_ = std::make_unique<SystemWallClock>();
    wallClock_ = ownWallClock_.get();
  }
  // Empty: back to the default folder, whatever an earlier world used.
  Application::SetPersistentDataPath(config_.dataDir);
  Application::SetAssetRoots(config_.assetRoots.empty() ? Application::DefaultAssetRoots() : config_.assetRoots);
  scheduler_ = std::make_unique<Scheduler>();
  active_ = std::make_unique<Scene>("Untitled", nextSceneHandle_++);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  // The default builder. On failure it logs and returns false without touching the scene, so an
  // unknown name leaves an empty active scene rather than the old one.
  sceneBuilder_ = [](const std::string& name, Scene& into) {
    std::string error;
    const Json* j = Resources::LoadSceneJson(name, &error);
    if (!j) {
      Log::Error("Scene '" + name + "' couldn't be loaded: " + error);
      return false;
    }
    return BuildScene(*j, into, "scenes/" + name + ".json");
  };
}

// The order matters: objects go while the scheduler, the systems and the states still exist,
// because their hooks may use them. The scheduler is cleared a second time since OnDisable and
// OnDestroy can start new routines or timers.
World::~World() {
  gCurrent = this;  // the objects' last hooks may ask for the world
  scheduler_->Clear();
  DestroySceneObjects(*active_);
  DestroySceneObjects(*persistent_);
  FlushDestroyed();
  scheduler_->Clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
  systemIndex_.clear();
  DropStates();
  // The world's end is the game's end: every save made in it is on disk before it returns.
  BackgroundWriter::Flush();
  // A hook or a state's destructor may have made another world current in the meantime; that
  // choice is kept.
  if (gCurrent == this) gCurrent = nullptr;
}

// Slots come from a process-wide counter, so the vector grows to fit: slot 5 in a fresh world
// makes six entries, five of them null. The order of creation is kept separately because slot
// numbers don't tell it.
detail::WorldStateBase& World::AddState(std::size_t slot, std::unique_ptr<detail::WorldStateBase> state) {
  if (slot >= states_.size()) states_.resize(slot + 1);
  states_[slot] = std::move(state);
  stateOrder_.push_back(slot);
  return *states_[slot];
}

void World::DropStates() {
  // Newest first: a state made while another was in use may still refer to it. A state that
  // asks for another while it is dropped gets one made anew, dropped on the next pass.
  while (!stateOrder_.empty()) {
    const std::size_t slot = stateOrder_.back();
    stateOrder_.pop_back();
    // Moving the pointer out empties the slot before the destructor runs, so a lookup made from
    // that destructor doesn't find the half-destroyed state.
    std::unique_ptr<detail::WorldStateBase> gone = std::move(states_[slot]);
    gone.reset();
  }
  states_.clear();
}

// ---- objects ------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  // The parent, or the active scene for a root, owns the object; the returned pointer doesn't. A
  // child takes its parent's scene and its active state, so a child of a hidden parent starts
  // hidden.
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(obj));
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    raw->scene_ = active_.get();
    active_->roots_.push_back(std::move(obj));
    raw->activeInHierarchy_ = true;
  }
  return raw;
}

// Makes an object whose hooks are held back: while building_ is set, OnComponentAttached only
// files the components. Activate must be called on the root afterwards, or Awake and Start won't
// come.
GameObject* World::CreateObjectForBuild(std::string name, GameObject* parent, Scene* scene) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->building_ = true;
  raw->activeInHierarchy_ = false;
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(obj));
  } else {
    raw->scene_ = scene ? scene : active_.get();
    raw->scene_->roots_.push_back(std::move(obj));
  }
  return raw;
}

namespace {
void ClearBuilding(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto& c : o->children()) ClearBuilding(c.get(), out);
}
}  // namespace

// Every flag in the subtree is cleared before the first hook runs. Otherwise an Awake that adds a
// component to a child further down would find that child still building, and the new component's
// own Awake would be delayed.
void World::Activate(GameObject* root) {
  if (!root || !root->alive()) return;  // removed by an earlier object's hooks
  std::vector<GameObject*> all;
  ClearBuilding(root, all);
  for (auto* o : all) o->building_ = false;
  bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
  root->RefreshActive(parentActive);
  if (root->activeInHierarchy_) RunHooksForActivation(root);
}

void World::OnComponentAttached(Component* c) {
  components_.push_back(c);
  const unsigned hooks = c->frameHooks();
  if (hooks & kUpdateHook) updating_.push_back(c);
  if (hooks & kFixedUpdateHook) fixedUpdating_.push_back(c);
  if (hooks & kLateUpdateHook) lateUpdating_.push_back(c);
  GameObject* o = c->object_;
  // Components of hidden or unfinished objects are filed in the frame lists but not awoken;
  // RunHooksForActivation does that when the object is shown. The frame lists skip them until they
  // have started.
  if (o->building_ || !o->activeInHierarchy_ || !o->alive()) return;
  c->awoken_ = true;
  // Queued before Awake runs, so components that Awake attaches come later in the Start order than
  // this one.
  pendingStart_.push_back(c);
  detail::GuardHook(*c, "Awake", [c] { c->Awake(); });
  // Everything is checked again because Awake may have destroyed or disabled the component, hidden
  // its object, or already caused OnEnable through a nested activation.
  if (c->alive() && c->enabled_ && o->activeInHierarchy_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    detail::GuardHook(*c, "OnEnable", [c] { c->OnEnable(); });
  }
}

// Goes parents first, and within an object gives each component Awake and then OnEnable before the
// next one. Awake runs once in a component's life, OnEnable again after each deactivation.
void World::RunHooksForActivation(GameObject* obj) {
  if (!obj->alive() || !obj->activeInHierarchy_) return;
  // Snapshot: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : obj->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive() || !obj->activeInHierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      if (!c->started_) pendingStart_.push_back(c);
      detail::GuardHook(*c, "Awake", [c] { c->Awake(); });
    }
    if (c->alive() && c->enabled_ && obj->activeInHierarchy_ && !c->onEnableCalled_) {
      c->onEnableCalled_ = true;
      detail::GuardHook(*c, "OnEnable", [c] { c->OnEnable(); });
    }
  }
  std::vector<GameObject*> kids;
  for (auto& ch : obj->children_) kids.push_back(ch.get());
  for (GameObject* k : kids)
    if (k->alive() && k->activeInHierarchy_) RunHooksForActivation(k);
}

// Expects activeInHierarchy_ to be updated already, since it descends only into children that are
// now inactive. Routines are stopped here, but repeating calls are left in place; the destroy
// paths cancel those.
void World::RunHooksForDeactivation(GameObject* obj) {
  std::vector<Component*> comps;
  for (auto& c : obj->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive()) continue;
    scheduler_->StopAll(c);
    if (c->onEnableCalled_) {
      // Reset before the hook, so that a nested deactivation doesn't call OnDisable twice and a
      // later activation can call OnEnable again.
      c->onEnableCalled_ = false;
      detail::GuardHook(*c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
  std::vector<GameObject*> kids;
  for (auto& ch : obj->children_) kids.push_back(ch.get());
  for (GameObject* k : kids)
    if (k->alive() && !k->activeInHierarchy_) RunHooksForDeactivation(k);
}

// Only queues the object: it stays alive and keeps receiving hooks until FlushDestroyed at the end
// of the frame. The pending flag makes repeated calls harmless, and null is ignored.
void World::Destroy(GameObject* obj) {
  if (!obj || !obj->alive() || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  pendingDestroyObjects_.push_back(obj);
}

void World::Destroy(Component* c) {
  if (!c || !c->alive() || c->destroyPending_) return;
  c->destroyPending_ = true;
  pendingDestroyComponents_.push_back(c);
}

// Hooks run and references expire before this returns, but the memory still goes to the graveyard,
// so a caller up the stack may finish using its pointer.
void World::DestroyImmediate(GameObject* obj) {
  if (obj && obj->alive() && !obj->destroying_) DestroyNow(obj);
}
void World::DestroyImmediate(Component* c) {
  if (c && c->alive() && !c->destroying_) DestroyNow(c);
}

namespace {
void Collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto& c : o->children()) Collect(c.get(), out);
}
}  // namespace

void World::DestroyNow(GameObject* obj) {
  if (obj->destroying_) return;
  DestroyTree(obj);
  // Move the memory to the graveyard until the end of the frame.
  auto& from = obj->parent_ ? obj->parent_->children_ : obj->scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == obj) {
      // Moving this one pointer takes the whole subtree along, because children are owned by their
      // parents.
      graveyard_.push_back(std::move(*it));
      from.erase(it);
      break;
    }
}

void World::DestroyTree(GameObject* obj) {
  std::vector<GameObject*> subtree;
  Collect(obj, subtree);
  // The whole subtree is marked before any hook runs, so a hook that calls DestroyImmediate on a
  // parent or sibling in it returns at once instead of tearing down the same tree again.
  for (GameObject* o : subtree) o->destroying_ = true;
  // Disable first (a shown object), then destroy, then every reference expires. Hooks may
  // add components, so the lists are walked by index.
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->alive()) continue;
      scheduler_->StopAll(c);
      scheduler_->CancelTimers(c);
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        detail::GuardHook(*c, "OnDisable", [c] { c->OnDisable(); });
      }
    }
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // A component that was never awoken gets no OnDestroy. One already being destroyed is
      // skipped, so a component whose own OnDestroy destroys its object is not told twice.
      if (c->alive() && c->awoken_ && !c->destroying_) {
        c->destroying_ = true;
        detail::GuardHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
      }
    }
  // Whatever the hooks attached to the dying objects goes with them.
  subtree.clear();
  Collect(obj, subtree);
  for (GameObject* o : subtree) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      c->destroying_ = true;
      // Done again after the hooks, which may have started routines or timers. The scheduler keeps
      // raw owner pointers, and none may remain when the memory is freed.
      scheduler_->StopAll(c.get());
      scheduler_->CancelTimers(c.get());
      c->lifetime_.Expire();
    }
    o->lifetime_.Expire();
    o->activeInHierarchy_ = false;
  }
  // The frame lists still hold these components and may be in the middle of a walk, so removal is
  // left to FlushDestroyed.
  componentsDirty_ = true;
}

void World::DestroyNow(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  scheduler_->StopAll(c);
  scheduler_->CancelTimers(c);
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    detail::GuardHook(*c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (c->awoken_) detail::GuardHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
  if (!c->alive()) return;  // destroyed by its own hooks
  scheduler_->StopAll(c);
  scheduler_->CancelTimers(c);
  c->lifetime_.Expire();
  componentsDirty_ = true;
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

// Components go before objects in each round. Whatever hooks have queued after eight rounds stays
// pending for the next call, so objects that keep destroying others can't hang the frame.
void World::FlushDestroyed() {
  // Destruction may destroy more; loop until quiet.
  for (int round = 0; round < 8; ++round) {
    if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) break;
    // The queue is moved to a local first, because hooks run by DestroyNow may add to the member
    // while this loop walks it.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Component* c : comps)
      if (c->alive()) DestroyNow(c);
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (GameObject* o : objs)
      if (o->alive()) DestroyNow(o);
  }
  if (componentsDirty_) {
    for (auto* list : {&components_, &updating_, &fixedUpdating_, &lateUpdating_})
      list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return !c->alive(); }), list->end());
    // Must happen before the graveyards are emptied, or RunPendingStarts would read freed
    // components in the next frame.
    pendingStart_.erase(
        std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return !c->alive(); }),
        pendingStart_.end());
    componentsDirty_ = false;
  }
}

// Hands ownership of the root from its scene to the persistent one, which scene changes don't
// clear. Children follow their parent, and only their scene pointers need updating.
void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || !obj->alive()) return;
  if (obj->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '" + obj->name() + "' stays in its scene");
    return;
  }
  GameObject* root = obj;
  if (root->scene_ == persistent_.get()) return;
  auto& from = root->scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == root) {
      persistent_->roots_.push_back(std::move(*it));
      from.erase(it);
      break;
    }
  root->SetSceneRecursive(persistent_.get());
}

// ---- scenes -------------------------------------------------------------------------

void World::LoadScene(const std::string& name) {
  // Only the latest request counts: loading "A" and then "B" in the same frame loads just "B", at
  // the start of the next one.
  pendingLoad_ = name;
  hasPendingLoad_ = true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  asyncLoads_.push_back(op);
  return op;
}

void World::DestroySceneObjects(Scene& s) {
  // Every root's hooks first, then all roots leave the scene together (one by one would
  // shift the list for each). Hooks may create objects in this scene; those go too.
  for (int round = 0; round < 8 && !s.roots_.empty(); ++round) {
    std::vector<GameObject*> roots;
    roots.reserve(s.roots_.size());
    for (auto& r : s.roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
      if (r->alive() && !r->destroying_) DestroyTree(r);
    auto& list = s.roots_;
    // Living roots were created by hooks during this round; they move to the front and the dead
    // ones to the graveyard. With roots A and B whose hooks create C, the list becomes C, A, B,
    // then just C, which the next round destroys.
    auto keep = std::stable_partition(list.begin(), list.end(), [](const auto& r) { return r->alive(); });
    for (auto it = keep; it != list.end(); ++it) graveyard_.push_back(std::move(*it));
    list.erase(keep, list.end());
  }
  if (!s.roots_.empty()) {
    Log::Error("Scene '" + s.name() + "': objects kept being created while it was unloaded");
    for (auto& r : s.roots_) {
      if (r->alive()) DestroyTree(r.get());
      graveyard_.push_back(std::move(r));
    }
    s.roots_.clear();
  }
}

void World::ReplaceActiveScene(const std::string& name) {
  SceneInfo prev{active_->name(), active_->handle()};
  DestroySceneObjects(*active_);
  for (auto& sys : systems_) sys->OnSceneUnloaded();
  // The old scene's memory stays in the graveyard until the end of this frame.
  auto old = std::move(active_);
  active_ = std::make_unique<Scene>(name, nextSceneHandle_++);
  oldScenes_.push_back(std::move(old));
  // A file edited since the last load is read again; the others keep their parsed form.
  Resources::Refresh();
  // The builder's result isn't used: even if loading fails, the new scene stays active and the
  // systems and listeners are told about it.
  detail::GuardCall(("Loading scene '" + name + "'").c_str(), [&] { sceneBuilder_(name, *active_); });
  // By index: a system may add another while it prepares.
  for (size_t i = 0; i < systems_.size(); ++i)
    detail::GuardCall("A system's scene preparation", [&] { systems_[i]->OnSceneLoaded(*active_); });
  SceneInfo next{active_->name(), active_->handle()};
  detail::GuardCall("The active-scene-changed notification", [&] { activeSceneChanged.Invoke(prev, next); });
}

void World::ApplyPendingLoad() {
  // Background loads run one after the other, one step per frame.
  if (!asyncLoads_.empty()) {
    // Only the front load advances: the first call sets progress to 0.45, the second to 0.9, and
    // the third activates it if allowed. One held back by allowSceneActivation also holds back
    // those queued behind it.
    auto op = asyncLoads_.front();
    if (op->stage_ == 0) {
      std::string error;
      // The error is dropped here because the default builder asks for the same scene at
      // activation and logs the failure then.
      Resources::LoadSceneJson(op->sceneName_, &error);  // parse now, build at activation
      op->progress_ = 0.45f;
      op->stage_ = 1;
    } else if (op->stage_ == 1) {
      op->progress_ = 0.9f;
      op->stage_ = 2;
    } else if (op->stage_ == 2 && op->allowSceneActivation) {
      // Taken off the queue and marked done before the scene changes, so a hook that calls
      // FlushSceneLoad can't activate the same load again. The local shared pointer keeps the
      // operation alive.
      asyncLoads_.pop_front();
      op->progress_ = 1.0f;
      op->done_ = true;
      ReplaceActiveScene(op->sceneName_);
    }
  }
  if (hasPendingLoad_) {
    // Cleared before the change, so a LoadScene made by the new scene's hooks is kept for the next
    // call instead of being wiped.
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    ReplaceActiveScene(name);
  }
}

// Applies a waiting LoadScene at once rather than in the next frame. It also moves a background
// load on by one step.
void World::FlushSceneLoad() { ApplyPendingLoad(); }

size_t World::routineCount() const { return scheduler_->routineCount(); }
size_t World::repeatingCallCount() const { return scheduler_->timerCount(); }

// ---- queries ------------------------------------------------------------------------

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  VisitObjects([&](GameObject& o) {
    fn(o);
    return false;
  });
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // Returning true ends the visit, so the first active match wins; inactive objects are not found.
  VisitObjects([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  VisitObjects([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

GameObject* World::FindObjectByName(std::string_view name) const {
  GameObject* found = nullptr;
  VisitObjects([&](GameObject& o) {
    if (o.activeInHierarchy() && o.name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

// ---- the frame ----------------------------------------------------------------------

void World::RunPendingStarts() {
  // Each round takes the whole queue, so components attached by a Start get theirs in the next
  // round of the same call. Past sixteen rounds the rest wait for the next call.
  for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::vector<Component*> later;
    for (Component* c : batch) {
      if (!c->alive() || c->started_) continue;
      if (!c->isActiveAndEnabled()) {
        later.push_back(c);
        continue;
      }
      c->started_ = true;
      detail::GuardHook(*c, "Start", [c] { c->Start(); });
    }
    // Read before the disabled components are put back. They would otherwise keep the queue filled
    // and use up every round with nothing to start.
    bool more = !pendingStart_.empty();
    pendingStart_.insert(pendingStart_.end(), later.begin(), later.end());
    if (!more) break;
  }
}

void World::RunPerFrame(const std::vector<Component*>& list, void (Component::*hook)(), const char* name) {
  // Components are only appended during a frame (removal waits for its end), so an index
  // walk up to the count at the start is a snapshot without the copy. Components added
  // meanwhile are not started yet and would be skipped anyway.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Checked just before each call, since an earlier component's hook may have disabled or
    // destroyed this one.
    if (c->started_ && c->isActiveAndEnabled()) detail::GuardHook(*c, name, [c, hook] { (c->*hook)(); });
  }
}

void World::Tick() {
  gCurrent = this;
  BackgroundWriter::ReportFailures();
  detail::GuardCall("The frame-begins notification", [&] { frameBegins.Invoke(); });
  double now = clock_->Now();
  double raw = now - lastClock_;
  if (raw < 0) raw = 0;
  // A frame time set in advance replaces the measured one for a single frame. lastClock_ still
  // moves to the real reading below, so the replaced time isn't counted in the next frame.
  if (hasNextFrameTime_) {
    hasNextFrameTime_ = false;
    raw = nextFrameTime_ < 0 ? 0 : nextFrameTime_;
  }
  rawFrameTime_ = raw;
  firstFrame_ = false;
  lastClock_ = now;
  unscaledDeltaTime_ = static_cast<float>(raw);
  unscaledTime_ += raw;
  // A long stall is not replayed in game time (nor in physics steps).
  double clamped = std::min(raw, static_cast<double>(maximumDeltaTime));
  // With a maximum of 0.1, a stall of 2 seconds at time scale 0.5 adds 0.05 to game time, while
  // unscaled time gets the full 2. A negative scale counts as zero, so game time can't run
  // backwards.
  double scaled = clamped * std::max(0.0f, timeScale);
  deltaTime_ = static_cast<float>(scaled);
  time_ += scaled;
  ++frameCount_;

  ApplyPendingLoad();
  for (size_t i = 0; i < systems_.size(); ++i) detail::GuardCall("A system's PreUpdate", [&] { systems_[i]->PreUpdate(); });
  RunPendingStarts();

  fixedAccumulator_ += scaled;
  int steps = 0;
  // Whole steps are taken and the rest is carried over: with a step of 0.02, a frame of 0.05 runs
  // two steps and keeps 0.01. The small tolerance lets a sum that rounding left just short of a
  // step still count.
  while (fixedAccumulator_ >= kFixedDeltaTime - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedDeltaTime;
    ++steps;
    inFixedStep_ = true;
    RunPerFrame(fixedUpdating_, &Component::FixedUpdate, "FixedUpdate");
    for (size_t i = 0; i < systems_.size(); ++i)
      detail::GuardCall("A system's FixedStep", [&] { systems_[i]->FixedStep(kFixedDeltaTime); });
    inFixedStep_ = false;
  }
  // When the step limit is reached with more than a step still owed, the debt is dropped. Carried
  // over, it would make each following frame do the maximum work as well.
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedDeltaTime) fixedAccumulator_ = 0;

  // Components attached during the fixed steps get their Start here, in time for this frame's
  // Update.
  RunPendingStarts();
  RunPerFrame(updating_, &Component::Update, "Update");
  scheduler_->RunTimers(time_);
  scheduler_->ResumeRoutines(time_, unscaledTime_, frameCount_);
  RunPerFrame(lateUpdating_, &Component::LateUpdate, "LateUpdate");
  // "At once, then every N seconds" started late in the frame still runs in it.
  scheduler_->RunTimers(time_, true);
  for (size_t i = 0; i < systems_.size(); ++i) detail::GuardCall("A system's LateUpdate", [&] { systems_[i]->LateUpdate(); });

  // Runs before the graveyards are cleared, so the component lists let go of dead components
  // first. Rendering comes last and sees the scene without this frame's destroyed objects.
  FlushDestroyed();
  graveyard_.clear();
  componentGraveyard_.clear();
  oldScenes_.clear();
  for (size_t i = 0; i < systems_.size(); ++i) detail::GuardCall("A system's Render", [&] { systems_[i]->Render(); });
}

// ---- time ---------------------------------------------------------------------------

World::ClockState World::clockState() const {
  return {time_, unscaledTime_, fixedAccumulator_, deltaTime_, unscaledDeltaTime_, timeScale, frameCount_};
}

// Leaves lastClock_ alone: the next frame is still measured from the last real reading, and only
// the game's own totals jump to the saved values.
void World::RestoreClockState(const ClockState& s) {
  time_ = s.time;
  unscaledTime_ = s.unscaledTime;
  fixedAccumulator_ = s.fixedAccumulator;
  deltaTime_ = s.deltaTime;
  unscaledDeltaTime_ = s.unscaledDeltaTime;
  timeScale = s.timeScale;
  frameCount_ = s.frameCount;
}

// A steady clock doesn't jump when the system time is changed. Its starting point is arbitrary, so
// only differences between readings mean anything.
double SystemClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Gives calendar time, which can jump either way when the system clock is set, so frame lengths
// are measured with the other clock.
double SystemWallClock::Now() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

float Time::timeScale() { return World::Get().timeScale; }
// Negative values are stored as zero, which pauses game time while unscaled time goes on.
void Time::SetTimeScale(float s) { World::Get().timeScale = s < 0 ? 0 : s; }
float Time::deltaTime() { return World::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return World::Get().unscaledDeltaTime(); }
double Time::time() { return World::Get().time(); }
double Time::unscaledTime() { return World::Get().unscaledTime(); }
double Time::wallTime() { return World::Get().wallClock().Now(); }
float Time::fixedDeltaTime() { return World::kFixedDeltaTime; }
int Time::frameCount() { return World::Get().frameCount(); }
int Time::targetFrameRate() { return World::Get().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Get().targetFrameRate = fps; }

}  // namespace engine
