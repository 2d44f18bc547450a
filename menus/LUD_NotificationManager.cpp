/*
 * Runs the reminder as a chain of callbacks: a start or a switch-on clears pending requests and
 * asks the kit for its settings, and the answer leads to the permission question, if still open,
 * and to scheduling. The reminders switch is read again after each wait, because the player can
 * turn it off in between. Callbacks hold a Ref instead of a bare pointer, so an answer that
 * arrives after the component is gone does nothing.
 */
#include "menus/LUD_NotificationManager.h"

#include <chrono>
#include <random>

#include "core/DialogueTurn.h"
#include "core/FirstInstance.h"
#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/World.h"

using TolvarInteractive::Shared::ClaimFirstInstance;
using TolvarInteractive::Shared::ReleaseFirstInstance;
using TolvarInteractive::Shared::SharedUtils;

engine::Ref<LUD_NotificationManager>& LUD_NotificationManager::Instance() {
  return TolvarInteractive::Shared::FirstInstanceOf<LUD_NotificationManager>();
}

namespace {
constexpr unsigned kOptions =
    native::Badge | native::Sound | native::Alert | native::ProvidesAppNotificationSettings;
}  // namespace

void LUD_NotificationManager::Awake() {
  // A component that loses the claim returns here and is not carried over to later scenes.
  if (!ClaimFirstInstance(Instance(), *this)) return;
  engine::DontDestroyOnLoad(&gameObject());
}

void LUD_NotificationManager::OnDestroy() {
  ReleaseFirstInstance(Instance(), *this);
}

// The default of 1 makes a player who never touched the switch count as on.
bool LUD_NotificationManager::RemindersOn() { return engine::Preferences::GetInt(kRemindersKey, 1) != 0; }

void LUD_NotificationManager::SetReminders(bool on) {
  // Stored before the branch below, since InitNotificationManager reads the switch back and would
  // return early on a stale "off".
  engine::Preferences::SetInt(kRemindersKey, on ? 1 : 0);
  SharedUtils::ShowMessage_LUD(on ? "Reminders switched on." : "Reminders switched off.");
  if (on)
    InitNotificationManager();
  else
    native::Notifications::RemoveAllPendingNotifications();
}

void LUD_NotificationManager::InitNotificationManager() {
  // Clearing comes before the switch check, so a start with reminders off still cancels what is
  // pending.
  native::Notifications::RemoveAllPendingNotifications();
  // Switched off by the player: nothing is asked or scheduled.
  if (!RemindersOn()) return;
  // The kit answers on a later frame; by then this component may be gone.
  engine::Ref<LUD_NotificationManager> self(this);
  native::Notifications::GetNotificationSettings([self](const native::NotificationSettings& settings) {
    if (LUD_NotificationManager* m = self.get()) m->OnSettingsReceived(settings);
  });
}

void LUD_NotificationManager::OnSettingsReceived(const native::NotificationSettings& settings) {
  // Switched off while the kit was answering: nothing is asked or scheduled.
  if (!RemindersOn()) return;
  if (settings.authorizationStatus == native::AuthorizationStatus::NotDetermined) RequestNotificationPermission();
  // Hours become seconds: 24 * 3600 = 86400. This does not wait for the permission answer; a grant
  // schedules again from OnPermissionAnswered.
  CreateAndScheduleNotification(TimeValue * 3600);
}

void LUD_NotificationManager::RequestNotificationPermission() {
  if (TolvarInteractive::Shared::DialogueTurn::MustWait()) {
    // One waiting coroutine is enough; further requests made during the wait fold into it.
    if (!askPending_) {
      askPending_ = true;
      StartCoroutine(RequestPermissionInTurn());
    }
    return;
  }
  engine::Ref<LUD_NotificationManager> self(this);
  native::Notifications::RequestAuthorization(kOptions, true,
                                              [self](native::AuthorizationStatus status, const std::string&) {
                                                if (LUD_NotificationManager* m = self.get())
                                                  m->OnPermissionAnswered(status);
                                              });
}

engine::Routine LUD_NotificationManager::RequestPermissionInTurn() {
  co_await engine::WaitUntil([] { return !TolvarInteractive::Shared::DialogueTurn::MustWait(); });
  // Cleared before asking again: if another dialogue has taken the turn, the request must be able
  // to start a new wait.
  askPending_ = false;
  // Switched off while waiting: no question.
  if (RemindersOn()) RequestNotificationPermission();
}

void LUD_NotificationManager::OnPermissionAnswered(native::AuthorizationStatus status) {
  SharedUtils::ShowMessage_LUD("Request for access finished.");
  SharedUtils::ShowMessage_LUD(std::string("Notification access status: ") + native::ToName(status));
  if (status == native::AuthorizationStatus::Authorized && RemindersOn())
    CreateAndScheduleNotification(TimeValue * 3600);
}

void LUD_NotificationManager::CreateAndScheduleNotification(double interval) {
  // Besides the warning, this protects the draw below: with no messages, size() - 1 would wrap to
  // a huge index.
  if (Messages.empty()) {
    engine::Log::Warning("LUD_NotificationManager: Messages is empty, so no reminder notification is scheduled");
    return;
  }
  std::mt19937 generator(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  // Both ends are included, so three messages give 0 to 2.
  std::uniform_int_distribution<size_t> pick(0, Messages.size() - 1);

  native::Notification n;
  n.identifier = kIdentifier;
  n.title = engine::Application::productName();
  n.body = Messages[pick(generator)];
  n.intervalSeconds = interval;
  // The body is drawn once per scheduling, so the repeats carry the same text until the next one.
  n.repeats = true;
  // An empty error string means success.
  native::Notifications::Schedule(n, [](const std::string& error) {
    if (!error.empty())
      SharedUtils::ShowMessage_LUD("Request to schedule notification failed with error. Error: " + error);
    else
      SharedUtils::ShowMessage_LUD("Request to schedule notification finished successfully.");
  });
}
