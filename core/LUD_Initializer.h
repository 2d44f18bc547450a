// The start-up bootstrap: probes the network until it answers, then fetches the project's
// record and its advertisement placements from the product server and lets them override
// the project settings in memory. Nothing waits for it; the game runs with the shipped
// values until the replies arrive, and for the whole run if they never do.
//
// Long-lived: its object survives scene loads so that the requests finish while the menus
// go on; a second copy destroys itself at once.
#pragma once

#include "core/BootstrapReplies.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class LUD_Initializer : public engine::Component {
  ENGINE_COMPONENT(LUD_Initializer)
 public:
  static engine::Ref<LUD_Initializer>& Instance();

  // Seconds of real time between two probes while the network is unreachable.
  static constexpr float kRetryDelay = 60.0f;

  void Awake() override;
  void OnDestroy() override;

  // Waits `waitTime` seconds of real time, probes, then fetches or probes again.
  engine::Routine CheckInternetConnection(float waitTime);
  engine::Routine FetchProjectData();
  engine::Routine FetchProjectPlacements();

  template <class V>
  void VisitFields(V&) {}
};
