#include "server/BothBackends.h"

#include "storage/Database.h"
#include "storage/Migrations.h"

namespace {

using namespace server_test;
using productserver::Database;

const char* const kBackendFormPaths[] = {"/lud/fetchproject.php", "/lud/fetchadplacements.php", "/vt/fetchServerAdIds.php",
                                  "/tolvarads/scripts/fetchcpproject.php", "/tolvarads/scripts/fetchcpadurl.php"};

class BothBackends : public BackendsSuite<::testing::Test> {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(both_->AssertPostgresServed());
    ASSERT_NE(both_->onSqlite->port(), 0);
  }
};

// Every endpoint answers the same on both, for good requests and for hostile ones: a wrong
// signature, SQL-looking values in each field, an unknown project.
TEST_F(BothBackends, AnswerAlike) {
  auto a = both_->onSqlite->Client();
  auto b = both_->onPostgres->Client();
  const char* hostile[] = {"' OR '1'='1", "x'); DROP TABLE projects; --", "101 OR 1=1", "999", "$1", "?1"};
  for (const char* path : kBackendFormPaths) {
    const FieldList valid = ValidFields(path);
    const std::string good = Post(*a, path, valid);
    EXPECT_FALSE(GameSeesError(path, good)) << path << ": " << good;
    EXPECT_EQ(Post(*b, path, valid), good) << path;
    for (std::size_t f = 0; f < valid.size(); ++f)
      for (const char* value : hostile) {
        FieldList fields = valid;
        fields[f].second = value;
        const std::string expected = Post(*a, path, fields);
        EXPECT_EQ(Post(*b, path, fields), expected) << path << " " << fields[f].first << "=" << value;
      }
  }
  // The tables are all still there and whole.
  EXPECT_EQ(Post(*b, "/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php")),
            Post(*a, "/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php")));
}

// A restart of PostgreSQL fails the requests made while it is down, and the server's
// connections come back by themselves once it is up again.
TEST_F(BothBackends, TheServerReconnectsAfterPostgresRestarts) {
  auto b = both_->onPostgres->Client();
  const std::string path = "/vt/fetchServerAdIds.php"; // a reply no cache keeps
  const std::string before = Post(*b, path, ValidFields(path));
  ASSERT_FALSE(GameSeesError(path, before)) << before;
  ASSERT_TRUE(both_->postgres.Stop());
  EXPECT_EQ(Post(*b, path, ValidFields(path)), "<status 500>");
  ASSERT_TRUE(both_->postgres.Start());
  EXPECT_EQ(Post(*b, path, ValidFields(path)), before);
}

// Migrations bring an empty database to the current version once; a server refuses to start
// on a database at another version.
TEST_F(BothBackends, MigrationsRunOnceAndGuardTheStart) {
  const std::string sqliteFile = both_->folder.dir().file("empty.db");
  for (const std::string& target : {both_->postgres.address(), sqliteFile}) {
    const Exit first = RunToEnd({"migrate", "--db", target}, both_->folder.dir().file("migrate.log"));
    EXPECT_EQ(first.code, 0) << first.output;
    const Exit again = RunToEnd({"migrate", "--db", target}, both_->folder.dir().file("migrate.log"));
    EXPECT_NE(again.output.find("(0 applied)"), std::string::npos) << again.output;
    auto db = productserver::OpenDatabase(target, Database::Mode::ReadWrite);
    EXPECT_EQ(productserver::SchemaVersion(*db), productserver::CurrentSchemaVersion());
  }
  {
    auto db = productserver::OpenSqlite(both_->folder.dir().file("old.db"), Database::Mode::Create);
    db->Exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY); INSERT INTO schema_migrations VALUES (1)");
  }
  const Exit refused = RunToEnd({"--port", "0", "--db", both_->folder.dir().file("old.db")}, both_->folder.dir().file("old.log"));
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.output.find("run product-server migrate"), std::string::npos) << refused.output;
}

} // namespace
