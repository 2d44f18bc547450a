/*
 * Keeps the object tree with its ownership, active state and transforms. A parent owns its
 * children and a Scene its roots, so SetParent moves the owning pointer from one list to another.
 * The scene and the active state are stored in each object and pushed down the tree on a change,
 * while world matrices are rebuilt on demand when a version number has moved. Code that changes a
 * local transform must therefore call MarkTransformChanged. When an object's state in the
 * hierarchy flips, World runs the hooks after the flags are updated.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Check.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index].get();
}

int GameObject::siblingIndex() const {
  // With neither parent nor scene the object searches its own children, where it can't be, and
  // gets -1.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// Follows one name per level, taking the first living child that matches; if the rest isn't found
// below it, a later sibling of the same name isn't tried. An empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->alive() && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent once it is in a scene and no longer being built.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr && !building_);
  bool was = activeInHierarchy_;
  bool now = active && parentActive;
  // Under a hidden parent only activeSelf_ changes, so there is nothing to pass down and no hook
  // to run.
  if (was == now) return;
  // The whole subtree is updated first, so hooks see the final state.
  RefreshActive(parentActive);
  if (!World::Current()) return;
  if (now)
    World::Get().RunHooksForActivation(this);
  else
    World::Get().RunHooksForDeactivation(this);
}

void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive && !building_;
  for (auto& c : children_) c->RefreshActive(activeInHierarchy_);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this object there would close a loop.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (!ENGINE_CHECK(p != this, "'" + name_ + "' cannot become a child of its own descendant")) return;
  // Read while the old parents are still in place.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  // Take ownership out of the old container.
  std::unique_ptr<GameObject> self;
  // Without a parent or scene no list here owns the object, so there is nothing to move.
  if (!parent_ && !scene_) return;
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      // Moved out before the erase, which would otherwise destroy this object.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) return;
  // Without a new parent the object becomes a root of the scene it is in.
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    targetScene->roots_.push_back(std::move(self));
  SetSceneRecursive(targetScene);
  // The new parents move what is marked below.
  if (watchedBelow_ && newParent) {
    // WatchTransform stops at the first marked object, so this mark must go before the new parents
    // can be reached.
    watchedBelow_ = false;
    WatchTransform();
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Divided axis by axis: a world scale of 6 under a parent scale of 2 gives 3. A zero parent
    // scale can't be divided by, so the world value is used as it is.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even if the local values stay, since the new parents alone can move the object.
  MarkTransformChanged();
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
  bool was = activeInHierarchy_;
  RefreshActive(parentActive);
  if (World::Current() && was != activeInHierarchy_) {
    if (activeInHierarchy_)
      World::Get().RunHooksForActivation(this);
    else
      World::Get().RunHooksForDeactivation(this);
  }
}

namespace {
// One counter for every object: a change anywhere gets a number larger than all before,
// so the largest along a chain changes whenever this object or a parent moves (a sum
// could come back to a value seen before after a change of parent).
unsigned gTransformSerial = 0;
// Serial of the latest change to a watched object or one of its parents. Comparing it shows
// whether a watched object may have moved, without walking the tree.
unsigned gWatchedSerial = 0;
}  // namespace

void GameObject::MarkTransformChanged() {
  version_ = ++gTransformSerial;
  if (watchedBelow_) gWatchedSerial = gTransformSerial;
}

unsigned GameObject::transformSerial() { return gTransformSerial; }

void GameObject::WatchTransform() {
  // Marks this object and its parents. The walk can stop at a marked one because everything above
  // it is marked already.
  for (GameObject* o = this; o && !o->watchedBelow_; o = o->parent_) o->watchedBelow_ = true;
}

unsigned GameObject::watchedTransformSerial() { return gWatchedSerial; }

// With own version 5 and parent version 9 this gives 9; a later move of either raises it above 9.
unsigned GameObject::transformVersion() const {
  unsigned v = 0;
  for (const GameObject* o = this; o; o = o->parent_) v = std::max(v, o->version_);
  return v;
}

void GameObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkTransformChanged();
}
void GameObject::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkTransformChanged();
}
void GameObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkTransformChanged();
}

// The reference points into the cache, so a later rebuild changes what it shows.
const Mat4& GameObject::CachedLocalToWorld() const {
  // Springs and colliders read world poses many times a frame; rebuild only after a
  // change of this object or of a parent (the chain's largest version moved).
  unsigned v = transformVersion();
  if (!worldCacheValid_ || worldCacheVersion_ != v) {
    // Read from the right: a point is scaled, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
             glm::scale(Mat4(1.0f), localScale_);
    worldCache_ = parent_ ? parent_->CachedLocalToWorld() * m : m;
    worldCacheVersion_ = v;
    worldCacheValid_ = true;
  }
  return worldCache_;
}

Mat4 GameObject::localToWorld() const { return CachedLocalToWorld(); }

Vec3 GameObject::position() const {
  // The local position is already in the parent's space, so this object's own matrix isn't needed.
  if (!parent_) return localPosition_;
  return Vec3(parent_->CachedLocalToWorld() * Vec4(localPosition_, 1.0f));
}

Quat GameObject::rotation() const {
  Quat q = localRotation_;
  // Parents go on the left, so the root's rotation is applied last.
  for (const GameObject* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and ignores rotations in between, so it is exact only if these don't
  // mix unequal axes.
  for (const GameObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

// Takes the point back into the parent's space: under an unrotated, unscaled parent at x = 10,
// world x = 12 is stored as 2.
void GameObject::SetPosition(const Vec3& world) {
  if (!parent_)
    localPosition_ = world;
  else
    localPosition_ = Vec3(glm::inverse(parent_->CachedLocalToWorld()) * Vec4(world, 1.0f));
  MarkTransformChanged();
}

// Undoes the parent's world rotation from the left, the reverse of how rotation() builds it up.
void GameObject::SetRotation(const Quat& world) {
  if (!parent_)
    localRotation_ = glm::normalize(world);
  else
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * world);
  MarkTransformChanged();
}

void GameObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 GameObject::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before World is told, so the component already knows its object. The raw pointer stays
  // valid because components_ takes over ownership.
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (World::Current()) World::Get().OnComponentAttached(raw);
  return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  // The name must match exactly, and destroyed components are passed over.
  for (auto& c : components_)
    if (c->alive() && c->typeName() == typeName) return c.get();
  return nullptr;
}

// The leading slash is optional: "/a/b" and "a/b" both take root a and then search below it. The
// first living root with that name decides, even if the rest isn't found there.
GameObject* Scene::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_)
    if (r->alive() && r->name() == first)
      return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
  return nullptr;
}

}  // namespace engine
