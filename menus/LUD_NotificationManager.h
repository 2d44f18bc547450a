// The single, long-lived component that keeps one repeating reminder notification
// scheduled: at every start it clears what an earlier run scheduled, asks for permission
// when the player has not been asked yet, and schedules a reminder whose text is drawn
// at random from Messages, every TimeValue hours.
//
// The player's reminders switch (Settings) is kept in the preferences ("RemindersOn",
// on unless switched off): off cancels the reminder and keeps later starts from
// scheduling one; on schedules it again as a start does. The permission question waits
// its turn among the first-start dialogues (DialogueTurn): never over the splash, an
// alert or the consent dialogue.
//
// Template: Resources/Menus/NotificationManager.json (placed in a scene loaded at start).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "native/Notifications.h"

class LUD_NotificationManager : public engine::Component {
  ENGINE_COMPONENT(LUD_NotificationManager)
 public:
  // The single live component.
  static engine::Ref<LUD_NotificationManager>& Instance();

  // Interval of the reminder, in hours.
  double TimeValue = 24;
  // Not shown: the notification's title is the application's product name.
  std::string Title;
  // The reminder texts; one is drawn for each scheduling.
  std::vector<std::string> Messages;

  static constexpr const char* kIdentifier = "notification-default";
  static constexpr const char* kRemindersKey = "RemindersOn";

  // The player's switch, from the preferences.
  static bool RemindersOn();
  // Stores the switch; off cancels the reminder, on schedules it (InitNotificationManager).
  void SetReminders(bool on);

  template <class V>
  void VisitFields(V& v) {
    v("TimeValue", TimeValue);
    v("Title", Title);
    v("Messages", Messages);
  }
  static void VisitMethods(engine::MethodTable<LUD_NotificationManager>& m) {
    m("InitNotificationManager", &LUD_NotificationManager::InitNotificationManager);
    m("RequestNotificationPermission", &LUD_NotificationManager::RequestNotificationPermission);
    m("SetReminders", &LUD_NotificationManager::SetReminders);
  }

  void Awake() override;
  void Start() override { InitNotificationManager(); }
  void OnDestroy() override;

  // Cancels everything scheduled, then reads the settings (OnSettingsReceived follows).
  void InitNotificationManager();
  void RequestNotificationPermission();
  // `interval` in seconds; repeats at that interval.
  void CreateAndScheduleNotification(double interval);

 private:
  void OnSettingsReceived(const native::NotificationSettings& settings);
  void OnPermissionAnswered(native::AuthorizationStatus status);
  engine::Routine RequestPermissionInTurn();
  bool askPending_ = false;
};
