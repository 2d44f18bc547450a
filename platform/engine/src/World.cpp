#include "engine/World.h"

#include <algorithm>
#include <chrono>

#include "Scheduler.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
}

namespace detail {
double ScaledNow() { return World::Get().time(); }
double RealNow() { return World::Get().unscaledTime(); }
long long FrameNow() { return World::Get().frameCount(); }
}  // namespace detail

World* World::Current() { return gCurrent; }
World& World::Get() { return *gCurrent; }

World::World(WorldConfig config) : config_(std::move(config)) {
  gCurrent = this;
  ResetProcessState();
  if (config_.clock) {
    clock_ = config_.clock;
  } else {
    ownClock_ = std::make_unique<SystemClock>();
    clock_ = ownClock_.get();
  }
  lastClock_ = clock_->Now();
  if (!config_.dataDir.empty()) Application::SetPersistentDataPath(config_.dataDir);
  Application::SetAssetRoots(config_.assetRoots.empty() ? Application::DefaultAssetRoots() : config_.assetRoots);
  scheduler_ = std::make_unique<Scheduler>();
  active_ = std::make_unique<Scene>("Untitled", nextSceneHandle_++);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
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

World::~World() {
  scheduler_->Clear();
  DestroySceneObjects(*active_);
  DestroySceneObjects(*persistent_);
  FlushDestroyed();
  graveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
  systemIndex_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

// ---- objects ------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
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

void World::Activate(GameObject* root) {
  std::vector<GameObject*> all;
  ClearBuilding(root, all);
  for (auto* o : all) o->building_ = false;
  bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
  root->RefreshActive(parentActive);
  if (root->activeInHierarchy_) RunHooksForActivation(root);
}

void World::OnComponentAttached(Component* c) {
  components_.push_back(c);
  GameObject* o = c->object_;
  if (o->building_ || !o->activeInHierarchy_) return;
  c->awoken_ = true;
  c->Awake();
  if (c->alive() && c->enabled_ && o->activeInHierarchy_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    c->OnEnable();
  }
  pendingStart_.push_back(c);
}

void World::RunHooksForActivation(GameObject* obj) {
  if (!obj->alive() || !obj->activeInHierarchy_) return;
  // Snapshot: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : obj->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive() || !obj->activeInHierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!c->started_) pendingStart_.push_back(c);
    }
    if (c->alive() && c->enabled_ && obj->activeInHierarchy_ && !c->onEnableCalled_) {
      c->onEnableCalled_ = true;
      c->OnEnable();
    }
  }
  std::vector<GameObject*> kids;
  for (auto& ch : obj->children_) kids.push_back(ch.get());
  for (GameObject* k : kids)
    if (k->alive() && k->activeInHierarchy_) RunHooksForActivation(k);
}

void World::RunHooksForDeactivation(GameObject* obj) {
  std::vector<Component*> comps;
  for (auto& c : obj->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->alive()) continue;
    scheduler_->StopAll(c);
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      c->OnDisable();
    }
  }
  std::vector<GameObject*> kids;
  for (auto& ch : obj->children_) kids.push_back(ch.get());
  for (GameObject* k : kids)
    if (k->alive() && !k->activeInHierarchy_) RunHooksForDeactivation(k);
}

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

void World::DestroyImmediate(GameObject* obj) {
  if (obj && obj->alive()) DestroyNow(obj);
}
void World::DestroyImmediate(Component* c) {
  if (c && c->alive()) DestroyNow(c);
}

namespace {
void Collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (auto& c : o->children()) Collect(c.get(), out);
}
}  // namespace

void World::DestroyNow(GameObject* obj) {
  std::vector<GameObject*> subtree;
  Collect(obj, subtree);
  // Disable first (a shown object), then destroy, then every reference expires.
  for (GameObject* o : subtree)
    for (auto& c : o->components_)
      if (c->alive()) {
        scheduler_->StopAll(c.get());
        scheduler_->CancelTimers(c.get());
        if (c->onEnableCalled_) {
          c->onEnableCalled_ = false;
          c->OnDisable();
        }
      }
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->alive() && c->awoken_) c->OnDestroy();
    }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      scheduler_->StopAll(c.get());
      scheduler_->CancelTimers(c.get());
      c->lifetime_.Expire();
    }
    o->lifetime_.Expire();
    o->activeInHierarchy_ = false;
  }
  componentsDirty_ = true;
  // Move the memory to the graveyard until the end of the frame.
  auto& from = obj->parent_ ? obj->parent_->children_ : obj->scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == obj) {
      graveyard_.push_back(std::move(*it));
      from.erase(it);
      break;
    }
}

void World::DestroyNow(Component* c) {
  scheduler_->StopAll(c);
  scheduler_->CancelTimers(c);
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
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

void World::FlushDestroyed() {
  // Destruction may destroy more; loop until quiet.
  for (int round = 0; round < 8; ++round) {
    if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) break;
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
    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->alive(); }),
                      components_.end());
    pendingStart_.erase(
        std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return !c->alive(); }),
        pendingStart_.end());
    componentsDirty_ = false;
  }
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || !obj->alive()) return;
  GameObject* root = obj->root();
  if (root != obj) Log::Warning("DontDestroyOnLoad only works for root objects: moving the root of " + obj->name());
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
  pendingLoad_ = name;
  hasPendingLoad_ = true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  asyncLoad_ = op;
  return op;
}

void World::DestroySceneObjects(Scene& s) {
  std::vector<GameObject*> roots;
  for (auto& r : s.roots_) roots.push_back(r.get());
  for (GameObject* r : roots)
    if (r->alive()) DestroyNow(r);
}

void World::ReplaceActiveScene(const std::string& name) {
  SceneInfo prev{active_->name(), active_->handle()};
  DestroySceneObjects(*active_);
  for (auto& sys : systems_) sys->OnSceneUnloaded();
  // The old scene's memory stays in the graveyard until the end of this frame.
  auto old = std::move(active_);
  active_ = std::make_unique<Scene>(name, nextSceneHandle_++);
  sceneBuilder_(name, *active_);
  oldScenes_.push_back(std::move(old));
  activeSceneChanged.Invoke(prev, SceneInfo{active_->name(), active_->handle()});
}

void World::ApplyPendingLoad() {
  if (asyncLoad_) {
    auto op = asyncLoad_;
    if (op->stage_ == 0) {
      std::string error;
      Resources::LoadSceneJson(op->sceneName_, &error);  // parse now, build at activation
      op->progress_ = 0.45f;
      op->stage_ = 1;
    } else if (op->stage_ == 1) {
      op->progress_ = 0.9f;
      op->stage_ = 2;
    } else if (op->stage_ == 2 && op->allowSceneActivation) {
      asyncLoad_.reset();
      ReplaceActiveScene(op->sceneName_);
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
  if (hasPendingLoad_) {
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    ReplaceActiveScene(name);
  }
}

void World::FlushSceneLoad() { ApplyPendingLoad(); }

// ---- queries ------------------------------------------------------------------------

namespace {
void Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
  if (!o.alive()) return;
  fn(o);
  for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], fn);
}
}  // namespace

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()})
    for (size_t i = 0; i < s->roots_.size(); ++i) Walk(*s->roots_[i], fn);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
  });
  return out;
}

GameObject* World::FindObjectByName(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  return found;
}

// ---- the frame ----------------------------------------------------------------------

void World::RunPendingStarts() {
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
      c->Start();
    }
    bool more = !pendingStart_.empty();
    pendingStart_.insert(pendingStart_.end(), later.begin(), later.end());
    if (!more) break;
  }
}

void World::Tick() {
  gCurrent = this;
  double now = clock_->Now();
  double raw = firstFrame_ ? now - lastClock_ : now - lastClock_;
  if (raw < 0) raw = 0;
  firstFrame_ = false;
  lastClock_ = now;
  unscaledDeltaTime_ = static_cast<float>(raw);
  unscaledTime_ += raw;
  double clamped = std::min(raw, static_cast<double>(maximumDeltaTime));
  deltaTime_ = static_cast<float>(clamped * timeScale);
  time_ += clamped * timeScale;
  ++frameCount_;

  ApplyPendingLoad();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreUpdate();
  RunPendingStarts();

  fixedAccumulator_ += clamped * timeScale;
  int steps = 0;
  while (fixedAccumulator_ >= kFixedDeltaTime - 1e-7 && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedDeltaTime;
    ++steps;
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
      if (c->alive() && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(kFixedDeltaTime);
  }
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > kFixedDeltaTime) fixedAccumulator_ = 0;

  RunPendingStarts();
  {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
      if (c->alive() && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  scheduler_->RunTimers(time_);
  scheduler_->ResumeRoutines(time_, unscaledTime_, frameCount_);
  {
    std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
      if (c->alive() && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();

  FlushDestroyed();
  graveyard_.clear();
  componentGraveyard_.clear();
  oldScenes_.clear();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
}

// ---- time ---------------------------------------------------------------------------

double SystemClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::timeScale() { return World::Get().timeScale; }
void Time::SetTimeScale(float s) { World::Get().timeScale = s < 0 ? 0 : s; }
float Time::deltaTime() { return World::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return World::Get().unscaledDeltaTime(); }
double Time::time() { return World::Get().time(); }
double Time::unscaledTime() { return World::Get().unscaledTime(); }
float Time::fixedDeltaTime() { return World::kFixedDeltaTime; }
int Time::frameCount() { return World::Get().frameCount(); }
int Time::targetFrameRate() { return World::Get().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Get().targetFrameRate = fps; }

}  // namespace engine
