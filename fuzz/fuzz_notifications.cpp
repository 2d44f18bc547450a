// The notifications file: an input is the text of Notifications.json at start-up. Either
// it is read as it is, or it is moved aside byte for byte and the run starts empty; in
// both cases what the run stores next is read back whole by the next start.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzSupport.h"
#include "native/Notifications.h"

using native::AuthorizationStatus;
using native::Notifications;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

AuthorizationStatus Status(fuzz::FreshWorld& fresh) {
  AuthorizationStatus seen = AuthorizationStatus::NotDetermined;
  bool answered = false;
  Notifications::GetNotificationSettings([&](const native::NotificationSettings& s) {
    seen = s.authorizationStatus;
    answered = true;
  });
  fresh.Frames(1);
  if (!answered) fuzz::Scratch::Fail("the settings were never answered");
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.ClearData();
  const std::string_view input = fuzz::Bytes(data, size);
  const std::string path = scratch.Write("data/Notifications.json", input);
  const std::string backup = path + ".bak";

  std::vector<native::Notification> held;
  AuthorizationStatus status;
  {
    fuzz::FreshWorld fresh;
    held = Notifications::Pending();
    status = Status(fresh);
    if (std::filesystem::exists(backup)) {
      if (ReadFile(backup) != input) fuzz::Scratch::Fail("the damaged file was not kept as it was");
      if (!held.empty() || status != AuthorizationStatus::NotDetermined)
        fuzz::Scratch::Fail("a damaged file left something behind");
    }
    native::Notification n;
    n.identifier = "fuzz";
    n.body = "check";
    n.intervalSeconds = 60;
    n.repeats = true;
    Notifications::Schedule(n, nullptr);
    std::erase_if(held, [](const native::Notification& h) { return h.identifier == "fuzz"; });
    held.push_back(n);
  }

  // The next start reads back exactly what the first one held and stored.
  std::filesystem::remove(backup);
  fuzz::FreshWorld next;
  std::vector<native::Notification> again = Notifications::Pending();
  if (std::filesystem::exists(backup)) fuzz::Scratch::Fail("the file the kit wrote was refused on the next start");
  if (again.size() != held.size()) fuzz::Scratch::Fail("the next start holds a different number of notifications");
  for (size_t i = 0; i < again.size(); ++i)
    if (again[i].identifier != held[i].identifier || again[i].body != held[i].body ||
        again[i].title != held[i].title || again[i].repeats != held[i].repeats ||
        again[i].intervalSeconds != held[i].intervalSeconds)
      fuzz::Scratch::Fail("the next start read a different notification");
  if (Status(next) != status) fuzz::Scratch::Fail("the next start read a different permission");
  return 0;
}
