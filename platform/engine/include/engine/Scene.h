// Scenes: named sets of root objects. The world holds the active scene and a persistent
// one for objects that survive scene loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(std::string_view path) const;

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  int handle_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// What the active-scene-changed notification carries.
struct SceneInfo {
  std::string name;
  int handle = -1;
  bool valid() const { return handle >= 0; }
};

// A background scene load. Progress rises to 0.9 while activation is held back;
// after activation is allowed the scene replaces the current one and progress is 1.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class World;
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
  int stage_ = 0;
};

}  // namespace engine
