/*
 * Maps type names to component types and calls their operations by name, so that an action list
 * stored as JSON can drive live objects. Reading a list turns its valid entries into bindings of
 * target, component, method and argument; Invoke later looks the component up on the target and
 * passes the call to the registry. Reading checks names against the registry, so component types
 * must be added before lists that name them are read.
 */
#include "engine/Registry.h"

#include <utility>

#include "engine/Check.h"
#include "engine/Log.h"

namespace engine {

Registry& Registry::Get() {
  static Registry r;
  return r;
}

bool Registry::Add(ComponentType t) {
  if (!ENGINE_CHECK(!types_.count(t.name), "Component type registered twice: " + t.name)) return false;
  // The key is copied out first, as t is moved from in the call that needs the name.
  std::string name = t.name;
  types_.emplace(std::move(name), std::move(t));
  return true;
}

const ComponentType* Registry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

bool Registry::HasMethod(std::string_view type, std::string_view method) const {
  const ComponentType* t = Find(type);
  return t && t->methods.find(method) != t->methods.end();
}

bool Registry::Call(Component& c, std::string_view method, const MethodArg& arg) const {
  const ComponentType* t = Find(c.typeName());
  // A live component whose type was never registered (no REGISTER_COMPONENT, or missing from its install step).
  if (!ENGINE_CHECK(t != nullptr, "Unknown component type " + std::string(c.typeName()))) return false;
  auto it = t->methods.find(method);
  if (it == t->methods.end()) {
    Log::Error(std::string(c.typeName()) + " has no operation " + std::string(method));
    return false;
  }
  it->second(c, arg);
  return true;
}

void ActionList::Invoke() const {
  // Copies: an action may change this list (a tap that rebinds its own button).
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (const auto& b : bindings) {
    // A binding with no target is passed over silently, while a missing component is logged;
    // neither stops the bindings after it.
    GameObject* target = b.target.get();
    if (!target) continue;
    Component* c = target->GetComponentByTypeName(b.component);
    if (!c) {
      Log::Error("Object " + target->name() + " has no " + b.component + " for " + b.method);
      continue;
    }
    Registry::Get().Call(*c, b.method, b.arg);
  }
  for (const auto& fn : listeners) fn();
}

// Good entries are added even when others fail, so false does not mean that v is unchanged.
// Nothing here clears v: bindings it already holds stay.
bool FieldIO<ActionList>::Read(const Json& j, ActionList& v, ReadContext& c) {
  if (!j.is_array()) return c.Error("expected a list of actions"), false;
  bool ok = true;
  for (const auto& e : j) {
    if (!e.is_object()) {
      c.Error("expected an action");
      ok = false;
      continue;
    }
    ActionBinding b;
    bool refOk = true;
    auto target = e.find("target");
    // A missing target is resolved as null JSON, just like one written as null.
    b.target = ResolveObjectRef(target != e.end() ? *target : Json(), c, refOk);
    auto text = [&](const char* key, std::string& out) {
      auto it = e.find(key);
      if (it != e.end() && it->is_string()) return out = it->get<std::string>(), true;
      c.Error(std::string("action: '") + key + "' must be a text");
      return false;
    };
    bool namesOk = text("component", b.component);
    // text() stands on the left of && so that it runs even when the component failed, and both
    // errors are reported in one pass.
    namesOk = text("method", b.method) && namesOk;
    if (auto a = e.find("arg"); a != e.end()) {
      if (a->is_boolean())
        b.arg = a->get<bool>();
      else if (a->is_number_integer() && std::in_range<int>(a->get<long long>()))
        b.arg = static_cast<int>(a->get<long long>());
      else if (a->is_number())
        b.arg = a->get<float>();
      else if (a->is_string())
        b.arg = a->get<std::string>();
      else if (!a->is_null()) {
        c.Error("action: 'arg' must be a number, a text or true/false");
        namesOk = false;
      }
    }
    // An unknown member is at most reported; it does not refuse the binding.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
        if (c.reportUnknown) c.Error("action: unknown member '" + it.key() + "'");
    if (!refOk || !namesOk) {
      ok = false;
      continue;
    }
    if (!Registry::Get().HasMethod(b.component, b.method)) {
      c.Error("unknown operation " + b.component + "." + b.method);
      ok = false;
      continue;
    }
    v.AddBinding(std::move(b));
  }
  return ok;
}

OrderedJson FieldIO<ActionList>::Write(const ActionList& v, WriteContext& c) {
  OrderedJson a = OrderedJson::array();
  for (const auto& b : v.bindings()) {
    OrderedJson e = OrderedJson::object();
    // Null is written for a binding without a target, and also when the context cannot give paths.
    e["target"] = (b.target && c.pathOf) ? OrderedJson(c.pathOf(b.target.get())) : OrderedJson(nullptr);
    e["component"] = b.component;
    e["method"] = b.method;
    // A binding without an argument gets no "arg" member at all, rather than a null one.
    std::visit(
        [&](auto&& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (!std::is_same_v<X, std::monostate>) e["arg"] = x;
        },
        b.arg);
    a.push_back(std::move(e));
  }
  return a;
}

}  // namespace engine
