// A scene's own way to the coin store: the store lives on from the scene that created it,
// so a later scene's button cannot bind to it directly; it binds to Open() here instead.
#pragma once

#include "engine/Component.h"
#include "engine/Methods.h"

class StoreOpener : public engine::Component {
  ENGINE_COMPONENT(StoreOpener)
 public:
  // Slow the game down while the store is open.
  bool StopTime = true;

  // Opens the live store, or warns that there is none.
  void Open();

  template <class V>
  void VisitFields(V& v) {
    v("StopTime", StopTime);
  }
  static void VisitMethods(engine::MethodTable<StoreOpener>& m) { m("Open", &StoreOpener::Open); }
};
