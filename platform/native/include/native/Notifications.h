// Local notifications, as an operating system would hold them: the scheduled set and the
// permission answer are kept in the persistent data folder ("Notifications.json",
// written atomically by the background writer), so a later run sees what an earlier one scheduled.
//
// Every callback arrives on the frame thread on a later frame, never inside the call.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace native {

enum class AuthorizationStatus { NotDetermined = 0, Denied = 1, Authorized = 2 };
const char* ToName(AuthorizationStatus status);  // "NotDetermined", "Denied", "Authorized"

// Permission options (bit flags).
enum AuthorizationOption : unsigned {
  Badge = 1,
  Sound = 2,
  Alert = 4,
  ProvidesAppNotificationSettings = 8,
};

struct NotificationSettings {
  AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
};

struct Notification {
  std::string identifier;
  std::string title;
  std::string body;
  double intervalSeconds = 0;  // time-interval trigger
  bool repeats = false;
  // Filled by Schedule: when the system took it, in seconds since 1970 (UTC).
  double scheduledAt = 0;

  template <class V>
  void VisitFields(V& v) {
    v("identifier", identifier);
    v("title", title);
    v("body", body);
    v("intervalSeconds", intervalSeconds);
    v("repeats", repeats);
    v("scheduledAt", scheduledAt);
  }
};

class Notifications {
 public:
  static void RemoveAllPendingNotifications();
  static void GetNotificationSettings(std::function<void(const NotificationSettings&)> done);
  // With `explanationFirst`, our own dialogue explains the request ("Allow" / "Not now");
  // otherwise a plain permission dialogue asks. The answer (Authorized / Denied) is kept
  // for later runs; `done` hears it and an error text (empty: none). A status already
  // decided is answered without asking; a request made while the dialogue is up waits
  // for the same answer.
  static void RequestAuthorization(unsigned options, bool explanationFirst,
                                   std::function<void(AuthorizationStatus, const std::string& error)> done);
  // Schedules the notification, replacing one of the same identifier; `done` hears an
  // error text (empty: scheduled). Refused: an empty identifier, an interval that is not
  // a positive number of seconds, a repeating one under a minute. Scheduling does not
  // depend on the permission (without it the system holds the notification silently).
  static void Schedule(const Notification& n, std::function<void(const std::string& error)> done);
  // What is scheduled now (what the system holds).
  static std::vector<Notification> Pending();
};

}  // namespace native
