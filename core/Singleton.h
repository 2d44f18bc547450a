// Base of scene components reached through one instance that is found, never created.
//
//   class Store : public TolvarInteractive::Shared::Singleton<Store> { ENGINE_COMPONENT(Store) ... };
//   if (Store* s = Store::Instance()) s->Open();
//
// The found instance is kept by the world through a checked reference, so once its object
// is destroyed the next call searches the loaded scenes again, and each world finds its own.
#pragma once

#include "engine/Ref.h"
#include "engine/World.h"

namespace TolvarInteractive::Shared {

template <class T>
class Singleton : public engine::Component {
 public:
  // The first active component of type T in the loaded scenes; null when there is none.
  static T* Instance() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Ref<T>& stored = world->State<Found>().ref;
    if (T* t = stored.get()) return t;
    T* found = world->FindObjectOfType<T>();
    stored = found;
    return found;
  }

 private:
  struct Found {
    engine::Ref<T> ref;
  };
};

}  // namespace TolvarInteractive::Shared
