// Multicast notifications. The same handler may be added twice; Remove drops its latest
// registration and does nothing when it is absent. A handler is identified by its owner
// object and its operation. A notification calls the handlers registered when it started.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

struct HandlerKey {
  const void* owner = nullptr;
  std::array<unsigned char, 16> op{};
  bool operator==(const HandlerKey&) const = default;

  template <class M>
  static HandlerKey Of(const void* owner, M member) {
    static_assert(sizeof(M) <= 16, "operation identity too large");
    HandlerKey k;
    k.owner = owner;
    std::memcpy(k.op.data(), &member, sizeof(M));
    return k;
  }
  // A named operation, for handlers that are lambdas. The name's text identifies it (the
  // same literal may have different addresses in different files).
  static HandlerKey Named(const void* owner, std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
    HandlerKey k;
    k.owner = owner;
    std::memcpy(k.op.data(), &h, sizeof(h));
    k.op[15] = 0x4e;  // keeps a name apart from an operation whose bytes would match
    return k;
  }
};

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  void Add(HandlerKey key, Fn fn) { handlers_.push_back({key, std::move(fn)}); }
  template <class T>
  void Add(T* obj, void (T::*op)(Args...)) {
    Add(HandlerKey::Of(obj, op), [obj, op](Args... a) { (obj->*op)(a...); });
  }
  void Remove(const HandlerKey& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
      if (it->key == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
  }
  template <class T>
  void Remove(T* obj, void (T::*op)(Args...)) {
    Remove(HandlerKey::Of(obj, op));
  }
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot) h.fn(args...);
  }
  bool HasListeners() const { return !handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Handler {
    HandlerKey key;
    Fn fn;
  };
  std::vector<Handler> handlers_;
};

}  // namespace engine
