/*
 * Shows one stored preference as the text of a button in three states, missing, on and off, and
 * reads it afresh after each tap, so no copy of the setting is kept here.
 */
#include "gameplay/course/AimGuideSwitch.h"

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "gameplay/course/AimGuide.h"
#include "ui/Button.h"
#include "ui/Text.h"

std::string AimGuideSwitch::Words() const {
  // A missing key is a state of its own, so HasKey comes first: GetInt with its fallback of 1
  // would show it as on.
  if (!engine::Preferences::HasKey(AimGuide::kPreferenceKey)) return DefaultWords;
  return engine::Preferences::GetInt(AimGuide::kPreferenceKey, 1) != 0 ? OnWords : OffWords;
}

void AimGuideSwitch::Start() {
  if (auto* button = gameObject().GetComponent<ui::Button>()) button->onClick.AddListener([this] { Toggle(); });
  Show();
}

void AimGuideSwitch::Toggle() {
  // The default is on for the first levels: the first tap turns it off everywhere.
  const bool on = engine::Preferences::HasKey(AimGuide::kPreferenceKey) &&
                  engine::Preferences::GetInt(AimGuide::kPreferenceKey, 1) != 0;
  AimGuide::SetEnabled(!engine::Preferences::HasKey(AimGuide::kPreferenceKey) ? false : !on);
  Show();
}

void AimGuideSwitch::Show() {
  if (auto* text = gameObject().GetComponentInChildren<ui::Text>()) text->text = Words();
}
