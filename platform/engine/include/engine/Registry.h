// The component registry: type name -> factory, field reader and writer, and the
// operations that designer bindings (button taps, animation events) may call by name.
//
//   class Door : public engine::Component {
//     ENGINE_COMPONENT(Door)
//    public:
//     float Speed = 1;
//     void Open();
//     void Move(float by);
//     template <class V> void VisitFields(V& v) { v("Speed", Speed); }
//     static void VisitMethods(engine::MethodTable<Door>& m) { m("Open", &Door::Open); m("Move", &Door::Move); }
//   };
//   REGISTER_COMPONENT(Door);   // in Door.cpp
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

// The optional argument of a bound operation.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

template <class T>
class MethodTable {
 public:
  using Call = std::function<void(T&, const MethodArg&)>;
  void operator()(const char* name, void (T::*m)()) {
    calls_[name] = [m](T& t, const MethodArg&) { (t.*m)(); };
  }
  void operator()(const char* name, void (T::*m)(int)) {
    calls_[name] = [m](T& t, const MethodArg& a) { (t.*m)(AsInt(a)); };
  }
  void operator()(const char* name, void (T::*m)(float)) {
    calls_[name] = [m](T& t, const MethodArg& a) { (t.*m)(AsFloat(a)); };
  }
  void operator()(const char* name, void (T::*m)(bool)) {
    calls_[name] = [m](T& t, const MethodArg& a) { (t.*m)(AsBool(a)); };
  }
  void operator()(const char* name, void (T::*m)(const std::string&)) {
    calls_[name] = [m](T& t, const MethodArg& a) { (t.*m)(AsString(a)); };
  }
  const std::map<std::string, Call, std::less<>>& calls() const { return calls_; }

  static int AsInt(const MethodArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
  }
  static float AsFloat(const MethodArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
  }
  static bool AsBool(const MethodArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    return AsInt(a) != 0;
  }
  static std::string AsString(const MethodArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  }

 private:
  std::map<std::string, Call, std::less<>> calls_;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<OrderedJson(const Component&, WriteContext&)> write;
  std::map<std::string, std::function<void(Component&, const MethodArg&)>, std::less<>> methods;
};

class Registry {
 public:
  static Registry& Get();

  template <class T>
  bool Register() {
    ComponentType t;
    t.name = std::string(T::TypeName);
    if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
    t.read = [](Component& c, const Json& j, ReadContext& ctx) {
      if constexpr (Record<T>) {
        return ReadRecord(j, static_cast<T&>(c), ctx);
      } else {
        if (j.is_object() && !j.empty() && ctx.reportUnknown)
          for (auto it = j.begin(); it != j.end(); ++it)
            if (!ctx.Ignored(it.key())) ctx.Error("unknown field '" + it.key() + "'");
        return true;
      }
    };
    t.write = [](const Component& c, WriteContext& ctx) -> OrderedJson {
      if constexpr (Record<T>) return WriteRecord(static_cast<const T&>(c), ctx);
      return OrderedJson::object();
    };
    if constexpr (requires(MethodTable<T>& m) { T::VisitMethods(m); }) {
      MethodTable<T> table;
      T::VisitMethods(table);
      for (const auto& entry : table.calls()) {
        auto call = entry.second;  // a named copy: clang refuses to capture a structured binding
        t.methods[entry.first] = [call](Component& c, const MethodArg& a) { call(static_cast<T&>(c), a); };
      }
    }
    return Add(std::move(t));
  }

  const ComponentType* Find(std::string_view name) const;
  // Calls a registered operation on a component; false (and an error log) when unknown.
  bool Call(Component& c, std::string_view method, const MethodArg& arg) const;
  bool HasMethod(std::string_view type, std::string_view method) const;

 private:
  bool Add(ComponentType t);
  std::map<std::string, ComponentType, std::less<>> types_;
};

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

template <class T>
bool FieldIO<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Read(const Json& j, Ref<T>& v,
                                                                                ReadContext& c) {
  bool ok = true;
  GameObject* o = ResolveObjectRef(j, c, ok);
  if (!ok) return false;
  if (!o) {
    v = nullptr;
    return true;
  }
  T* comp = o->GetComponent<T>();
  if (!comp) {
    c.Error("object '" + o->name() + "' has no " + std::string(T::TypeName));
    return false;
  }
  v = comp;
  return true;
}

template <class T>
OrderedJson FieldIO<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Write(const Ref<T>& v,
                                                                                     WriteContext& c) {
  if (!v || !c.pathOf) return nullptr;
  return c.pathOf(&v->gameObject());
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a component type with the registry (place in the type's .cpp file).
#define REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool ENGINE_CONCAT(kRegistered_, __LINE__) = ::engine::Registry::Get().Register<T>()
