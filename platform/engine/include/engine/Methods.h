// The operations a component offers to designer bindings (button taps, animation
// events), by name. A component lists them once:
//   static void VisitMethods(engine::MethodTable<Door>& m) { m("Open", &Door::Open); }
// and the registry (Registry.h, in the .cpp that registers the type) collects them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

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

}  // namespace engine
