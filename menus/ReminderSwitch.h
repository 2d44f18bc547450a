// The reminders switch of the settings panel: a button whose label shows "ON" or "OFF".
// A tap turns the reminder notification off (cancelled) or on (scheduled again), through
// the notification manager; the choice is kept in the preferences.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Ref.h"
#include "ui/Text.h"

class ReminderSwitch : public engine::Component {
  ENGINE_COMPONENT(ReminderSwitch)
 public:
  engine::Ref<ui::Text> State;
  std::string OnText = "ON";
  std::string OffText = "OFF";

  void OnEnable() override { Show(); }
  // Flips the switch.
  void Toggle();
  void Show();

  template <class V>
  void VisitFields(V& v) {
    v("State", State);
    v("OnText", OnText);
    v("OffText", OffText);
  }
  static void VisitMethods(engine::MethodTable<ReminderSwitch>& m) { m("Toggle", &ReminderSwitch::Toggle); }
};
