// The maker's dashboard under /admin/: a login (a user and a password kept as a slow hash), a
// session cookie whose token the database keeps only as a digest (so any instance behind the
// load balancer knows it), a CSRF token on every form, and logins slowed after five failures in
// a minute. Behind it: the funnel per level, advertisements per placement, and forms for the
// project's switches, its placements, the ad timer and the cross-promotion texts. Every edit
// raises the project's revision, so the game's next start sees it on every instance.
#pragma once

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace productserver {

class Database;

struct AdminConfig {
  std::string user;
  std::string passwordHash;  // see Password.h
  long long project = -1;    // the project the dashboard shows; -1: the first that promotes others
};

// "USER:HASH" on the first line of `file` (product-server hash-password makes the hash).
// Throws std::runtime_error when it cannot be read.
AdminConfig ReadAdminCredentials(const std::string& file);

inline constexpr int kLoginFailuresBeforeSlowing = 5;
inline constexpr int kLoginWindowSeconds = 60;

// Registers the /admin/ routes; `db` gives the calling thread's connection.
void RegisterAdmin(httplib::Server& http, AdminConfig config, std::function<Database&()> db);

} // namespace productserver
