/*
 * Answers permission and scheduling calls from the state in NotificationStore, reached through
 * NativeSystem. Changes are made and saved inside the call, while callbacks are passed to
 * NativeSystem::Later. An undecided permission request parks its callback in permissionWaiters and
 * shows an alert; the alert's buttons lead to Answer, which stores the decision and releases the
 * waiting callbacks. That list also tells whether a prompt is already up, so it must be emptied
 * when the answer comes.
 */
#include "native/Notifications.h"

#include <algorithm>
#include <chrono>

#include "NativeSystem.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "native/Alerts.h"

namespace native {

namespace {

constexpr unsigned kKnownOptions = Badge | Sound | Alert | ProvidesAppNotificationSettings;

// Wall-clock time, not a steady count: it can jump when the system's clock is set.
double NowSince1970() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The player's answer: kept, then told to every request that waited for it.
void Answer(bool allowed) {
  NativeSystem& sys = NativeSystem::Get();
  NotificationStore& store = sys.notifications();
  store.state.authorizationStatus = allowed ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
  store.Save();
  const AuthorizationStatus status = store.state.authorizationStatus;
  engine::Log::Info(std::string("Notifications: permission ") + ToName(status));
  // Swapped out so the shared list is empty again at once; RequestAuthorization reads a non-empty
  // list as a prompt still up.
  std::vector<std::function<void(AuthorizationStatus, const std::string&)>> waiting;
  waiting.swap(sys.permissionWaiters);
  for (auto& done : waiting)
    if (done) sys.Later([done = std::move(done), status] { done(status, ""); });
}

// Holds only the allowing half: "Allow" calls Answer(true), while the refusal is the `onCancel`
// that RequestAuthorization hands to Alerts::Show.
AlertDialog PermissionPrompt(bool explanationFirst) {
  const std::string product = engine::Application::productName();
  if (explanationFirst)
    return {"Stay in the game",
            product + " would like to send you an occasional reminder when there is something new waiting for you. "
                      "You can turn reminders off at any time in the settings.",
            "Allow", [] { Answer(true); }, "Not now"};
  return {"\"" + product + "\" Would Like to Send You Notifications",
          "Notifications may include alerts, sounds and icon badges.", "Allow", [] { Answer(true); }, "Don't Allow"};
}

}  // namespace

const char* ToName(AuthorizationStatus status) {
  switch (status) {
    case AuthorizationStatus::NotDetermined: return "NotDetermined";
    case AuthorizationStatus::Denied: return "Denied";
    case AuthorizationStatus::Authorized: return "Authorized";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "NotDetermined";
}

void Notifications::RemoveAllPendingNotifications() {
  NotificationStore& store = NativeSystem::Get().notifications();
  // With nothing held, the file is left unwritten.
  if (store.state.scheduled.empty()) return;
  store.state.scheduled.clear();
  store.Save();
}

void Notifications::GetNotificationSettings(std::function<void(const NotificationSettings&)> done) {
  if (!done) return;
  NativeSystem& sys = NativeSystem::Get();
  // Answered with what the system holds when the answer arrives.
  sys.Later([done = std::move(done)] {
    NotificationSettings settings;
    settings.authorizationStatus = NativeSystem::Get().notifications().state.authorizationStatus;
    done(settings);
  });
}

void Notifications::RequestAuthorization(unsigned options, bool explanationFirst,
                                         std::function<void(AuthorizationStatus, const std::string& error)> done) {
  NativeSystem& sys = NativeSystem::Get();
  const AuthorizationStatus status = sys.notifications().state.authorizationStatus;
  // One known bit is enough: 20 (16 + 4) passes through its 4, while 16 alone or 0 is turned down
  // with the status unchanged.
  if ((options & kKnownOptions) == 0) {
    if (done) sys.Later([done = std::move(done), status] { done(status, "no permission options were requested"); });
    return;
  }
  if (status != AuthorizationStatus::NotDetermined) {
    // Decided once, the answer stands: nobody is asked again.
    if (done) sys.Later([done = std::move(done), status] { done(status, ""); });
    return;
  }
  // Read before the push, after which the list is never empty. A null `done` is pushed too, since
  // its place marks the prompt as up; Answer skips it.
  const bool asking = !sys.permissionWaiters.empty();
  sys.permissionWaiters.push_back(std::move(done));
  if (asking) return;  // one prompt answers every request made while it is up
  Alerts::Show(PermissionPrompt(explanationFirst), [] { Answer(false); });
}

void Notifications::Schedule(const Notification& n, std::function<void(const std::string& error)> done) {
  NativeSystem& sys = NativeSystem::Get();
  std::string error = ValidateNotification(n);
  if (error.empty()) {
    NotificationStore& store = sys.notifications();
    auto& list = store.state.scheduled;
    // Removing and then appending moves a replaced entry to the end: with A, B held, scheduling A
    // again gives B, A.
    std::erase_if(list, [&](const Notification& held) { return held.identifier == n.identifier; });
    Notification taken = n;
    // Overwrites whatever time the caller had put in `n`.
    taken.scheduledAt = NowSince1970();
    list.push_back(std::move(taken));
    store.Save();
  }
  if (done) sys.Later([done = std::move(done), error = std::move(error)] { done(error); });
}

// Returned by value, so a caller's list stays as it was when the set changes later.
std::vector<Notification> Notifications::Pending() { return NativeSystem::Get().notifications().state.scheduled; }

}  // namespace native
