// What the "system" holds for local notifications: the permission answer and the
// scheduled set, kept in Notifications.json in the persistent data folder.
//
// The file is read once per world, on first use. A file that cannot be trusted (too
// large, not JSON, nested too deep, wrong member types, an entry no scheduling could
// have made) is moved aside as Notifications.json.bak with a warning, and the state
// starts empty: nothing scheduled, permission not determined.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "native/Notifications.h"

namespace native {

struct NotificationState {
  AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
  std::vector<Notification> scheduled;  // in scheduling order
};

// The file's bound: a few hundred bytes per notification, and the system holds few.
inline constexpr size_t kNotificationFileLimit = 1024 * 1024;
inline constexpr const char* kNotificationFileName = "Notifications.json";

// The state a file's text holds, or nullopt with the reason in `error`.
std::optional<NotificationState> ParseNotificationState(std::string_view text, std::string* error);
std::string SerializeNotificationState(const NotificationState& state);
// Why the kit refuses to schedule `n` (empty: it would be accepted).
std::string ValidateNotification(const Notification& n);

class NotificationStore {
 public:
  // Reads the file of the persistent data folder (see above for a damaged one).
  void Load();
  // Writes the state atomically; a failure is logged and the state kept in memory.
  void Save() const;

  NotificationState state;

  static std::string FilePath();

 private:
  bool writable_ = true;
};

}  // namespace native
