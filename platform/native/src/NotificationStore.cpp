/*
 * Turns the notification state into JSON text and back, and moves that text between the store and
 * its file. Load resets the state, reads the file within its size limit and passes the text to
 * ParseNotificationState, which takes it whole or not at all: the syntax, the member types, the
 * status name and then the scheduled entries must pass. Save hands the serialized state to a
 * background writer, unless Load met a damaged file it could not move aside. Load has to come
 * first, since a Save before it would write the empty default state over the file.
 */
#include "NotificationStore.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"

namespace native {

namespace {

// The file's top level, in the order it is written.
struct StateRecord {
  std::string authorizationStatus = "NotDetermined";  // ToName of the status
  std::vector<Notification> scheduled;

  template <class V>
  void VisitFields(V& v) {
    v("authorizationStatus", authorizationStatus);
    v("scheduled", scheduled);
  }
};

// Compares with ToName, so the names read are the ones written. A status left out of this list
// would be saved but refused at the next load.
std::optional<AuthorizationStatus> StatusFromName(const std::string& name) {
  for (auto s : {AuthorizationStatus::NotDetermined, AuthorizationStatus::Denied, AuthorizationStatus::Authorized})
    if (name == ToName(s)) return s;
  return std::nullopt;
}

// The file is ours: what a scheduling could not have produced means it was damaged.
std::string CheckScheduled(const std::vector<Notification>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Notification& n = list[i];
    std::string why = ValidateNotification(n);
    if (!why.empty()) return "scheduled[" + std::to_string(i) + "]: " + why;
    // The finiteness test is needed for NaN, which is not below zero either; a time of exactly 0
    // passes.
    if (!std::isfinite(n.scheduledAt) || n.scheduledAt < 0)
      return "scheduled[" + std::to_string(i) + "]: no valid scheduling time";
    // Looks only at earlier entries, so each pair is compared once: entry 2 against 0 and 1.
    for (size_t k = 0; k < i; ++k)
      if (list[k].identifier == n.identifier) return "the identifier '" + n.identifier + "' is held twice";
  }
  return {};
}

}  // namespace

std::string ValidateNotification(const Notification& n) {
  if (n.identifier.empty()) return "the notification has no identifier";
  // A single reminder after 5 seconds passes; a repeating one is refused at 59.5 and accepted at
  // 60.
  if (!std::isfinite(n.intervalSeconds) || n.intervalSeconds <= 0)
    return "the time interval must be a positive number of seconds";
  // As on a phone: a repeating reminder more often than every minute is refused.
  if (n.repeats && n.intervalSeconds < 60) return "a repeating time interval must be at least 60 seconds";
  return {};
}

// `error` may be null, and is written only on failure.
std::optional<NotificationState> ParseNotificationState(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<NotificationState> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Built in place so that the optional already holds a value when the parser is given *json.
  std::optional<engine::Json> json(std::in_place);
  engine::JsonFault fault;
  if (!engine::ParseJsonWithin(text, *json, &fault))
    return fail(fault.tooDeep ? "nested too deeply" : "not valid JSON (" + fault.message + ")");
  if (!json->is_object()) return fail("not a JSON object");
  StateRecord record;
  engine::ReadContext ctx;
  // Only the first error is passed on; front() relies on a failed read having recorded at least
  // one.
  if (!engine::ReadRecord(*json, record, ctx)) return fail(ctx.errors.front());
  std::optional<AuthorizationStatus> status = StatusFromName(record.authorizationStatus);
  if (!status) return fail("authorizationStatus: unknown value '" + record.authorizationStatus + "'");
  if (std::string why = CheckScheduled(record.scheduled); !why.empty()) return fail(why);
  NotificationState state;
  state.authorizationStatus = *status;
  state.scheduled = std::move(record.scheduled);
  return state;
}

std::string SerializeNotificationState(const NotificationState& state) {
  StateRecord record{ToName(state.authorizationStatus), state.scheduled};
  return engine::DumpPretty(engine::WriteRecord(record)) + "\n";
}

std::string NotificationStore::FilePath() {
  return engine::Files::Join(engine::Application::persistentDataPath(), kNotificationFileName);
}

void NotificationStore::Load() {
  // Reset first, so every early return below leaves the defaults, even when Load runs again.
  state = {};
  writable_ = true;
  const std::string path = FilePath();
  if (!engine::Files::Exists(path)) return;  // a first start: nothing asked, nothing scheduled
  if (!engine::Files::IsRegularFile(path)) {
    engine::Log::Warning("Notifications: " + path + " is not a regular file; starting with nothing scheduled");
    return;
  }
  std::string why;
  std::optional<std::string> text = engine::Files::ReadAll(path, kNotificationFileLimit, &why);
  std::optional<NotificationState> read;
  if (text) read = ParseNotificationState(*text, &why);
  if (read) {
    state = std::move(*read);
    return;
  }
  // Damaged: start empty, but keep the file for a look instead of writing over it.
  const std::string backup = path + ".bak";
  // Asked before the rename, because afterwards the backup exists in either case.
  const bool replacing = engine::Files::Exists(backup);
  std::string renameError;
  if (engine::Files::Rename(path, backup, &renameError)) {
    engine::Log::Warning("Notifications: " + path + " is damaged (" + why +
                         "); starting with nothing scheduled and permission not asked. The file is kept as " +
                         backup + (replacing ? " (replacing an older copy)" : ""));
  } else {
    // Writing the fresh state would destroy the only copy: keep this run's state in memory.
    writable_ = false;
    engine::Log::Warning("Notifications: " + path + " is damaged (" + why +
                         "); starting with nothing scheduled and permission not asked. It could not be moved aside (" +
                         renameError + "), so nothing is stored over it in this run");
  }
}

// The text is made here, in the call, so changes to the state after Save do not reach the write
// already submitted.
void NotificationStore::Save() const {
  if (!writable_) return;
  engine::BackgroundWriter::Submit(FilePath(), SerializeNotificationState(state),
                                   "Notifications: the scheduled set could not be stored: ");
}

}  // namespace native
