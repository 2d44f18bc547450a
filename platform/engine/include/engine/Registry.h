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
//   REGISTER_COMPONENT(Door);   // in Door.cpp, or Registry::Get().Register<Door>() from an install step
//
// This header brings the JSON library with it: only the .cpp files that register or read
// include it. A component's header needs Methods.h for its operations, ActionList.h for
// its tap actions and FieldsFwd.h to declare how its own value types are read.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ActionList.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Methods.h"

namespace engine {

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<OrderedJson(const Component&, WriteContext&)> write;
  // Fields read once for many copies of one entry (nullptr: each copy reads the entry), and
  // a copy given them: the same as `read` of that entry with that context.
  std::shared_ptr<const PreparedFields> (*prepare)(Component&, const Json&, const ReadContext&) = nullptr;
  bool (*apply)(Component&, const Json&, const PreparedFields&, ReadContext&) = nullptr;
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
    if constexpr (Record<T>) {
      t.prepare = [](Component& c, const Json& j, const ReadContext& ctx) {
        return PrepareRecord(j, static_cast<T&>(c), ctx);
      };
      t.apply = [](Component& c, const Json& j, const PreparedFields& p, ReadContext& ctx) {
        return ApplyPrepared(j, p, static_cast<T&>(c), ctx);
      };
    }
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
  if (!comp && c.leftOut && c.leftOut(j.template get<std::string>())) {
    v = nullptr;  // the stand-in of a copy left unbuilt
    return true;
  }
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
// Registers a component type with the registry (place in the type's .cpp file). The counter,
// not the line, names the flag: files that share a translation unit may register on the same line.
#define REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool ENGINE_CONCAT(kRegistered_, __COUNTER__) = ::engine::Registry::Get().Register<T>()
