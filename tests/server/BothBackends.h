// The same seed in a SQLite file and in a PostgreSQL database of the test's own, each served by
// its own server; made once for a whole suite, since PostgreSQL takes seconds to start.
#pragma once

#include "server/PostgresFixture.h"
#include "server/ServerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace server_test {

// Seeds `postgres` from the folder's settings, as the folder's own database was seeded.
inline Exit SeedPostgres(const PostgresServer& postgres, const SeededFolder& folder) {
  return RunToEnd({"seed", "--db", postgres.address(), "--settings", folder.dir().file("LUDSettings.json")},
                  folder.dir().file("pg-seed.log"));
}

struct SeededBackends {
  SeededBackends() {
    onSqlite = std::make_unique<ServerProcess>(folder.ServeArgs(), folder.dir().file("sqlite-server.log"));
    if (postgres.port() == 0) return;
    pgSeed = SeedPostgres(postgres, folder);
    onPostgres = std::make_unique<ServerProcess>(std::vector<std::string>{"--db", postgres.address(), "--creatives",
                                                                          folder.creatives()},
                                                 folder.dir().file("pg-server.log"));
  }
  // Use under ASSERT_NO_FATAL_FAILURE: a fatal failure here returns only from here.
  void AssertPostgresServed() const {
    ASSERT_NE(postgres.port(), 0) << "PostgreSQL did not start";
    ASSERT_EQ(pgSeed.code, 0) << pgSeed.output;
    ASSERT_TRUE(onPostgres && onPostgres->port() != 0) << "the server did not start on PostgreSQL";
  }

  PostgresServer postgres;
  SeededFolder folder;
  Exit pgSeed;
  std::unique_ptr<ServerProcess> onSqlite;
  std::unique_ptr<ServerProcess> onPostgres;
};

// A test fixture over `Base` with one SeededBackends for its whole suite.
template <class Base>
class BackendsSuite : public Base {
protected:
  static void SetUpTestSuite() { both_ = new SeededBackends(); }
  static void TearDownTestSuite() {
    delete both_;
    both_ = nullptr;
  }
  static inline SeededBackends* both_ = nullptr;
};

} // namespace server_test
