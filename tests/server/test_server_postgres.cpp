#include "server/PostgresFixture.h"
#include "server/ServerFixture.h"

#include "storage/Database.h"
#include "storage/Migrations.h"

namespace {

using namespace server_test;
using productserver::Database;

const char* const kBackendFormPaths[] = {"/lud/fetchproject.php", "/lud/fetchadplacements.php", "/vt/fetchServerAdIds.php",
                                  "/tolvarads/scripts/fetchcpproject.php", "/tolvarads/scripts/fetchcpadurl.php"};

// The same seed in a SQLite file and in a PostgreSQL database, each served by its own server.
class BothBackends : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    postgres_ = new PostgresServer();
    sqlite_ = new SeededFolder();
    if (postgres_->port() == 0) return;
    const std::string settings = sqlite_->dir().file("LUDSettings.json");
    pgSeed_ = RunToEnd({"seed", "--db", postgres_->address(), "--settings", settings}, sqlite_->dir().file("pg-seed.log"));
    onSqlite_ = new ServerProcess(sqlite_->ServeArgs(), sqlite_->dir().file("sqlite-server.log"));
    onPostgres_ = new ServerProcess({"--db", postgres_->address(), "--creatives", sqlite_->creatives()},
                                    sqlite_->dir().file("pg-server.log"));
  }
  static void TearDownTestSuite() {
    delete onSqlite_;
    delete onPostgres_;
    delete sqlite_;
    delete postgres_;
    onSqlite_ = onPostgres_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(postgres_->port(), 0) << "PostgreSQL did not start";
    ASSERT_EQ(pgSeed_.code, 0) << pgSeed_.output;
    ASSERT_NE(onSqlite_->port(), 0);
    ASSERT_NE(onPostgres_->port(), 0) << "the server did not start on PostgreSQL";
  }
  static PostgresServer* postgres_;
  static SeededFolder* sqlite_;
  static Exit pgSeed_;
  static ServerProcess* onSqlite_;
  static ServerProcess* onPostgres_;
};
PostgresServer* BothBackends::postgres_ = nullptr;
SeededFolder* BothBackends::sqlite_ = nullptr;
Exit BothBackends::pgSeed_;
ServerProcess* BothBackends::onSqlite_ = nullptr;
ServerProcess* BothBackends::onPostgres_ = nullptr;

// Every endpoint answers the same on both, for good requests and for hostile ones: a wrong
// signature, SQL-looking values in each field, an unknown project.
TEST_F(BothBackends, AnswerAlike) {
  auto a = onSqlite_->Client();
  auto b = onPostgres_->Client();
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
  auto b = onPostgres_->Client();
  const std::string path = "/vt/fetchServerAdIds.php"; // a reply no cache keeps
  const std::string before = Post(*b, path, ValidFields(path));
  ASSERT_FALSE(GameSeesError(path, before)) << before;
  ASSERT_TRUE(postgres_->Stop());
  EXPECT_EQ(Post(*b, path, ValidFields(path)), "<status 500>");
  ASSERT_TRUE(postgres_->Start());
  EXPECT_EQ(Post(*b, path, ValidFields(path)), before);
}

// Migrations bring an empty database to the current version once; a server refuses to start
// on a database at another version.
TEST_F(BothBackends, MigrationsRunOnceAndGuardTheStart) {
  const std::string sqliteFile = sqlite_->dir().file("empty.db");
  for (const std::string& target : {postgres_->address(), sqliteFile}) {
    const Exit first = RunToEnd({"migrate", "--db", target}, sqlite_->dir().file("migrate.log"));
    EXPECT_EQ(first.code, 0) << first.output;
    const Exit again = RunToEnd({"migrate", "--db", target}, sqlite_->dir().file("migrate.log"));
    EXPECT_NE(again.output.find("(0 applied)"), std::string::npos) << again.output;
    auto db = productserver::OpenDatabase(target, Database::Mode::ReadWrite);
    EXPECT_EQ(productserver::SchemaVersion(*db), productserver::CurrentSchemaVersion());
  }
  {
    auto db = productserver::OpenSqlite(sqlite_->dir().file("old.db"), Database::Mode::Create);
    db->Exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY); INSERT INTO schema_migrations VALUES (1)");
  }
  const Exit refused = RunToEnd({"--port", "0", "--db", sqlite_->dir().file("old.db")}, sqlite_->dir().file("old.log"));
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.output.find("run product-server migrate"), std::string::npos) << refused.output;
}

} // namespace
