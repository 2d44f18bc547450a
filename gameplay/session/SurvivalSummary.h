// The end-of-run panel's words for a survival run. The session shows the same panel at
// the end of every survival run, lost or not, and at the end of the last level; sitting on
// that panel, this component gives its title and line the survival texts while the session
// plays survival, and leaves the panel's own texts (those of the last level) otherwise.
//
// A run that lasted until the clock ran out reads as such ("Time's up!"); one that ended
// in a fall or a crash reads as over. "{time}" in a line becomes how long the run lasted
// ("0:37"); the coins earned stand in the rewards panel beside it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Text.h"

class SurvivalSummary : public engine::Component {
  ENGINE_COMPONENT(SurvivalSummary)
 public:
  engine::Ref<ui::Text> Title;
  engine::Ref<ui::Text> Subtitle;
  std::string TimeUpTitle = "Time's up!";
  std::string TimeUpText = "You kept hopping for {time}.";
  std::string OverTitle = "Survival over";
  std::string OverText = "You lasted {time}.";

  void Awake() override;
  void OnEnable() override;
  // Again each frame while shown: a fall may still end the run behind an open panel.
  void Update() override;

  // How long the run has lasted, "m:ss", from the survival clock's limit and what is left.
  static std::string Lasted(int limitSeconds, int secondsLeft);

  template <class V>
  void VisitFields(V& v) {
    v("Title", Title);
    v("Subtitle", Subtitle);
    v("TimeUpTitle", TimeUpTitle);
    v("TimeUpText", TimeUpText);
    v("OverTitle", OverTitle);
    v("OverText", OverText);
  }

 private:
  void Apply();

  // The panel's own texts, put back when the session plays levels.
  std::string levelTitle_, levelSubtitle_;
};
