/*
 * Flips the reminder choice and shows the result on the label.
 */
#include "menus/ReminderSwitch.h"

#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "menus/LUD_NotificationManager.h"

void ReminderSwitch::Toggle() {
  const bool on = !LUD_NotificationManager::RemindersOn();
  // With no live manager, just the preference is written, and no notification is scheduled or
  // cancelled here.
  if (LUD_NotificationManager* manager = LUD_NotificationManager::Instance().get())
    manager->SetReminders(on);
  else
    engine::Preferences::SetInt(LUD_NotificationManager::kRemindersKey, on ? 1 : 0);
  Show();
}

void ReminderSwitch::Show() {
  if (ui::Text* t = State.get()) t->text = LUD_NotificationManager::RemindersOn() ? OnText : OffText;
}
