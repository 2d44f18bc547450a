// Tap and event actions as a component's header needs them, without the JSON library.
// Reading them from data and calling the bound operations live with the registry.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/FieldsFwd.h"
#include "engine/GameObject.h"
#include "engine/Methods.h"
#include "engine/Ref.h"

namespace engine {

// A list of actions run by a tap or an event: bindings from data (object, component
// type, operation, optional argument) and listeners added by code.
struct ActionBinding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  MethodArg arg;
};

class ActionList {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  // Removes the listeners added by code; bindings from data stay.
  void RemoveAllListeners() { listeners_.clear(); }
  void AddBinding(ActionBinding b) { bindings_.push_back(std::move(b)); }
  const std::vector<ActionBinding>& bindings() const { return bindings_; }
  std::vector<ActionBinding>& bindings() { return bindings_; }
  size_t listenerCount() const { return listeners_.size(); }
  // Runs the data bindings, then the listeners, each in order.
  void Invoke() const;

 private:
  std::vector<ActionBinding> bindings_;
  std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldIO<ActionList> {
  static bool Read(const Json& j, ActionList& v, ReadContext& c);
  static OrderedJson Write(const ActionList& v, WriteContext& c);
};

}  // namespace engine
