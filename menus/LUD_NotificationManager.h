// The single, long-lived component that keeps one repeating reminder notification
// scheduled: at every start it clears what an earlier run scheduled, asks for permission
// when the player has not been asked yet, and schedules a reminder whose text is drawn
// at random from Messages, every TimeValue hours.
//
// Template: Resources/Menus/NotificationManager.json (placed in a scene loaded at start).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Ref.h"
#include "native/Notifications.h"

class LUD_NotificationManager : public engine::Component {
  ENGINE_COMPONENT(LUD_NotificationManager)
 public:
  // The single live component.
  static engine::Ref<LUD_NotificationManager> Instance;

  // Interval of the reminder, in hours.
  double TimeValue = 24;
  // Not shown: the notification's title is the application's product name.
  std::string Title;
  // The reminder texts; one is drawn for each scheduling.
  std::vector<std::string> Messages;

  static constexpr const char* kIdentifier = "notification-default";

  template <class V>
  void VisitFields(V& v) {
    v("TimeValue", TimeValue);
    v("Title", Title);
    v("Messages", Messages);
  }
  static void VisitMethods(engine::MethodTable<LUD_NotificationManager>& m) {
    m("InitNotificationManager", &LUD_NotificationManager::InitNotificationManager);
    m("RequestNotificationPermission", &LUD_NotificationManager::RequestNotificationPermission);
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
};
