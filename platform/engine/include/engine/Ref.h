// Checked references to engine objects: they read as absent once the target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/Check.h"

namespace engine {

// Every object carries a life token; destruction drops it, so every Ref to it expires
// even while the memory is kept until the end of the frame.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  const std::shared_ptr<char>& token() const { return token_; }
  void Expire() { token_.reset(); }
  bool Alive() const { return token_ != nullptr; }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      life_ = p->lifetime().token();
      ptr_ = p;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const {
    T* p = get();
    ENGINE_REQUIRE(p != nullptr, "Ref dereferenced while its target is absent (never set, or destroyed)");
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

 private:
  std::weak_ptr<char> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
