// Base of scene components reached through one instance that is found, never created.
//
//   class Store : public TolvarInteractive::Shared::Singleton<Store> { ENGINE_COMPONENT(Store) ... };
//   if (Store* s = Store::Instance()) s->Open();
//
// The found instance is kept through a checked reference, so once its object is
// destroyed the next call searches the loaded scenes again.
#pragma once

#include "engine/ProcessState.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace TolvarInteractive::Shared {

template <class T>
class Singleton : public engine::Component {
 public:
  // The first active component of type T in the loaded scenes; null when there is none.
  static T* Instance() {
    static const bool registered = engine::OnProcessReset([] { stored_.reset(); });
    (void)registered;
    if (T* t = stored_.get()) return t;
    if (!engine::World::Current()) return nullptr;
    T* found = engine::World::Get().FindObjectOfType<T>();
    stored_ = found;
    return found;
  }

 private:
  static inline engine::Ref<T> stored_;
};

}  // namespace TolvarInteractive::Shared
