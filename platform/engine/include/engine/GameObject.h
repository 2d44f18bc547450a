// Scene objects: name, tag, active flag, hierarchy, transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Scene;

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  // Own flag and the effective one (this and every parent active).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  bool alive() const { return lifetime_.Alive(); }
  bool destroyPending() const { return destroyPending_; }
  const Lifetime& lifetime() const { return lifetime_; }
  Scene* scene() const { return scene_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  GameObject* root();
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;
  // Moves under `newParent` (nullptr: a root of its scene); keeps the world pose when asked.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // Path below this object, names joined by '/': "Panel/Button".
  GameObject* Find(std::string_view path) const;
  int siblingIndex() const;

  // Transform: local values are stored, world values derived from the parents.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  Mat4 localToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Increases on every change of this object's or a parent's transform.
  unsigned transformVersion() const;
  // Increases on every change of any object's transform: a cheap "did anything move".
  static unsigned transformSerial();
  // Marks this object as one whose moves someone follows (the physics layer, for the
  // objects that carry its components). For good: the mark does not come off.
  void WatchTransform();
  // The transform serial at the last change that moved a marked object (or one of its
  // parents): while it stays the same, no marked object moved.
  static unsigned watchedTransformSerial();

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  // The component as a T, or nullptr; an exact type match avoids the slower cast.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
      return c;
    } else {
      if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
      if constexpr (std::is_final_v<T>) return nullptr;
      return dynamic_cast<T*>(c);
    }
  }
  // This object first, then descendants depth first; hidden ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* GetComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = As<T>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  Component* Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);
  void SetSceneRecursive(Scene* s);
  void MarkTransformChanged();

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true once the object is placed in a scene
  bool destroyPending_ = false;
  bool destroying_ = false;  // its destruction hooks are running
  bool building_ = false;  // being filled from data: hooks wait for the activation
  Lifetime lifetime_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = kIdentityQuat;
  Vec3 localScale_{1, 1, 1};
  unsigned version_ = 0;
  bool watchedBelow_ = false;  // this object or one below it is marked
  const Mat4& CachedLocalToWorld() const;
  mutable Mat4 worldCache_{1.0f};
  mutable unsigned worldCacheVersion_ = 0;
  mutable bool worldCacheValid_ = false;
};

}  // namespace engine
