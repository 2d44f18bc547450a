// product-server: the reference product server the game is run and tested against.
// See kUsage (product-server --help) for the commands and options.
// Listens on 127.0.0.1 only. The first line on stdout is "listening on 127.0.0.1:PORT".
#include "storage/Database.h"
#include "storage/Migrations.h"
#include "Seed.h"
#include "Server.h"
#include "admin/Password.h"

#include <csignal>
#include <iostream>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef PRODUCT_SERVER_DEFAULT_SETTINGS
// The settings file `seed` reads when --settings is absent; a build may define another path, and a
// relative one is taken from the working directory.
#define PRODUCT_SERVER_DEFAULT_SETTINGS "LUDSettings.json"
#endif

namespace {

using namespace productserver;

// --help prints this on stdout, and Usage prints it on stderr after the error; defaults quoted
// here are plain text, so they must be changed along with the code's.
constexpr const char* kUsage =
    "usage: product-server [--port N] [--db FILE|postgresql://...] [--creatives DIR] [--eea] [--script FILE]\n"
    "                      [--request-log FILE] [--threads N] [--header-deadline-ms N] [--body-deadline-ms N]\n"
    "                      [--cache-ttl-ms N] [--admin-credentials FILE] [--quiet]\n"
    "       product-server seed --db FILE|postgresql://... [--creatives DIR] [--settings FILE] [--project-id N]\n"
    "                      [--demo DIR] [--videos DIR]\n"
    "       product-server migrate --db FILE|postgresql://...\n"
    "       product-server hash-password < PASSWORD   (prints the hash for a credentials file)\n"
    "\n"
    "Serves the game's product server interface on 127.0.0.1 only; the first line on stdout is\n"
    "\"listening on 127.0.0.1:PORT\".\n"
    "\n"
    "Storage: --db names a SQLite file (the default, product-server.db) or a PostgreSQL database\n"
    "(postgresql://user@host:port/name). Both hold the same tables, made and changed by numbered\n"
    "migrations: \"migrate\" brings a database to this server's version, \"seed\" migrates and fills it\n"
    "with the demo project (a SQLite file is built beside the old one and renamed into place, a\n"
    "PostgreSQL database is refilled in one transaction). The server refuses to start on a database\n"
    "whose version is not its own. Many instances may serve one PostgreSQL database: each keeps\n"
    "project records and placements for --cache-ttl-ms (2000), then checks the project's revision,\n"
    "which every edit raises.\n"
    "\n"
    "Slow clients: a request's headers must arrive within --header-deadline-ms (5000), its body\n"
    "within --body-deadline-ms (10000); a request with two Content-Length headers, or one with\n"
    "Transfer-Encoding, is refused with 400. Creatives under /tolvarads/ads/ carry ETag and\n"
    "Last-Modified and answer conditional and Range requests.\n"
    "\n"
    "Analytics: POST /analytics/batch?ProjectId=N&BatchId=ID (header Signature, body: JSON lines) stores a\n"
    "batch once by its id; POST /analytics/summary (ProjectId, header Signature) answers the funnel,\n"
    "advertisements per placement and sessions per day.\n"
    "\n"
    "Dashboard: with --admin-credentials FILE (one line USER:HASH, the hash from hash-password), /admin/\n"
    "shows the funnel and advertisements and edits the project's switches, placements, ad timer and\n"
    "cross-promotion texts, behind a sign-in (slowed after 5 failures a minute), a session cookie\n"
    "(Secure behind a TLS front that sends X-Forwarded-Proto: https) and a CSRF token on every form.\n"
    "\n"
    "scripts/server-cluster.sh starts PostgreSQL, three instances and haproxy in front on loopback;\n"
    "scripts/server-load.sh measures it under load beside one SQLite instance.\n";

// Exits with 2, while failures at run time give 1, so a script can tell a wrong command line
// apart. It never returns, so callers go on as if the value were good.
[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "product-server: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

long ParseNumber(const std::string& flag, const std::string& text, long lo, long hi) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an older error would otherwise condemn
  // a good number.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // "80x" stops at x and is refused. Empty text needs its own test, since strtol gives 0 for it
  // with `end` at the terminator. Both bounds are allowed.
  if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) Usage("bad value for " + flag + ": " + text);
  return v;
}

int RunSeed(const std::vector<std::string>& args) {
  SeedOptions o;
  o.settingsFile = PRODUCT_SERVER_DEFAULT_SETTINGS;
  for (size_t i = 0; i < args.size(); ++i) {
    // Steps `i` onto the value, so the loop's own ++i then moves to the next option; call it once
    // per option. A flag at the end of the line is reported by name.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) Usage(args[i] + " needs a value");
      return args[++i];
    };
    if (args[i] == "--db") o.dbPath = value();
    else if (args[i] == "--creatives") o.creativesDir = value();
    else if (args[i] == "--settings") o.settingsFile = value();
    else if (args[i] == "--demo") o.demoDir = value();
    else if (args[i] == "--project-id") o.projectId = ParseNumber("--project-id", value(), 0, 2147483647);
    else if (args[i] == "--videos") o.videosDir = value();
    else Usage("unknown option " + args[i]);
  }
  if (o.dbPath.empty()) Usage("seed needs --db FILE");
  Seed(o);
  std::printf("seeded %s\n", o.dbPath.c_str());
  return 0;
}

int RunMigrate(const std::vector<std::string>& args) {
  std::string db;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--db" && i + 1 < args.size()) db = args[++i];
    else Usage("unknown option " + args[i]);
  }
  if (db.empty()) Usage("migrate needs --db");
  auto database = OpenDatabase(db, Database::Mode::Create);
  const auto applied = Migrate(*database);
  std::printf("database at version %d (%zu applied)\n", SchemaVersion(*database), applied.size());
  return 0;
}

// The order matters: options, version check, signal mask, then the server and its thread, and the
// wait for a stop signal comes last.
int RunServer(const std::vector<std::string>& args) {
  ServerConfig config;
  config.dbPath = "product-server.db";
  config.creativesDir = "creatives";
  int port = 8765;
  for (size_t i = 0; i < args.size(); ++i) {
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) Usage(args[i] + " needs a value");
      return args[++i];
    };
    if (args[i] == "--port") port = static_cast<int>(ParseNumber("--port", value(), 0, 65535));
    else if (args[i] == "--db") config.dbPath = value();
    else if (args[i] == "--creatives") config.creativesDir = value();
    else if (args[i] == "--eea") config.eea = true;
    else if (args[i] == "--script") {
      // Stored before loading because a second value() call would consume the next argument.
      config.scriptPath = value();
      config.script = LoadScript(config.scriptPath);  // a bad script stops the start, not a request
    } else if (args[i] == "--request-log") config.requestLogPath = value();
    else if (args[i] == "--quiet") config.quiet = true;
    else if (args[i] == "--threads") config.threads = static_cast<int>(ParseNumber("--threads", value(), 1, 1024));
    else if (args[i] == "--header-deadline-ms")
      config.headerDeadline = std::chrono::milliseconds(ParseNumber("--header-deadline-ms", value(), 1, 600000));
    else if (args[i] == "--admin-credentials") config.adminCredentialsPath = value();
    else if (args[i] == "--cache-ttl-ms")
      config.cacheTtl = std::chrono::milliseconds(ParseNumber("--cache-ttl-ms", value(), 0, 600000));
    else if (args[i] == "--body-deadline-ms")
      config.bodyDeadline = std::chrono::milliseconds(ParseNumber("--body-deadline-ms", value(), 1, 600000));
    else Usage("unknown option " + args[i]);
  }
  // Fail at start, not at the first request, when the database is missing.
  {
    // The check's handle lives only in this block and is released before ProductServer is built.
    auto check = OpenDatabase(config.dbPath, Database::Mode::ReadWrite);
    const int version = SchemaVersion(*check);
    if (version != CurrentSchemaVersion())
      throw std::runtime_error("the database is at version " + std::to_string(version) + ", this server needs " +
                               std::to_string(CurrentSchemaVersion()) + ": run product-server migrate --db " +
                               (IsPostgresAddress(config.dbPath) ? std::string("ADDRESS") : config.dbPath));
  }

  // Stop signals are taken by one thread with sigwait, so the stop runs outside a signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Must come before any thread is started: new threads inherit the mask, and one left unblocked
  // would take SIGTERM with its default action, killing the process without an orderly stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // sendfile has no flag like MSG_NOSIGNAL, so without this a client that hangs up could end the
  // process; now the call fails with EPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  ProductServer server(std::move(config));
  const int bound = server.Bind(port);
  if (bound < 0) {
    std::fprintf(stderr, "product-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  // "listening" is printed only once the server runs: a stop before that would be lost
  // (the library's stop does nothing until it runs), and the server would never end.
  bool ok = false;
  std::thread serving([&] {
    // Written in this thread and read after the join, which orders the two without a lock.
    ok = server.Serve();
    // SIGTERM is blocked in this thread too, so it stays pending until sigwait takes it, even if
    // Serve ends before the wait begins.
    kill(getpid(), SIGTERM);  // wakes the wait below when serving ended on its own
  });
  if (!server.WaitUntilRunning()) std::fprintf(stderr, "product-server: the server did not start\n");
  else {
    // Prints the port Bind returned, not the one asked for, since they can differ when --port is
    // 0.
    std::printf("listening on 127.0.0.1:%d\n", bound);
    // A piped stdout is buffered in full, so a script waiting for this line would not see it
    // without the flush.
    std::fflush(stdout);
  }
  int sig = 0;
  // Also reached when the server did not start; the serving thread's SIGTERM then ends the wait
  // once Serve returns.
  sigwait(&stopSignals, &sig);
  server.Stop();
  // Needed before `server` and `ok` go out of scope, as the thread uses both; destroying a
  // joinable std::thread would also call terminate.
  serving.join();
  return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // Recognised only as the first argument; later in the line it is no longer known as an option.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!args.empty() && args[0] == "seed") return RunSeed({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "migrate") return RunMigrate({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "hash-password") {
      // The password comes on stdin (never on the command line, where other users see it).
      std::string password;
      std::getline(std::cin, password);
      // An empty line and an empty stdin both end here, so no hash of an empty password is
      // printed.
      if (password.empty()) Usage("hash-password reads a password on stdin");
      std::printf("%s\n", HashPassword(password).c_str());
      return 0;
    }
    // With no known command word, everything is a server option; a misspelt command ends as an
    // unknown option.
    return RunServer(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "product-server: %s\n", e.what());
    return 1;
  }
}
