/*
 * Runs the storage interface over SQLite and picks the backend for a given target. Values go to
 * SQLite as they are bound, and each Step advances the query itself, so rows are produced as they
 * are read. Errors become std::runtime_error with SQLite's message. Statements use the database's
 * raw handle and must be destroyed before it.
 */
#include "Database.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace productserver {

namespace {

[[noreturn]] void Fail(sqlite3* db, const char* what) {
  throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

class SqliteStatement : public StatementImpl {
public:
  SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // Only the first statement of `sql` is compiled, as the pointer to the rest is null; scripts
    // go through Exec. On failure stmt_ is null, so the throw leaves nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
      Fail(db, "prepare");
  }
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  void Bind(int index, std::int64_t value) override {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  }
  void Bind(int index, double value) override {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  }
  void Bind(int index, std::string_view value) override {
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
      Fail(db_, "bind");
  }
  bool Step() override {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "step");
  }
  void Reset() override {
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
    // again is then NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const override { return sqlite3_column_double(stmt_, column); }
  std::string Text(int column) const override {
    // The text is fetched before its length: sqlite3_column_text may convert the value, and the
    // byte count must be that of the converted text. SQL NULL gives a null pointer, read as ''.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Connections are never shared between threads, so SQLite's global serialisation and its
// memory statistics (one process-wide mutex per allocation) are only contention here.
void ConfigureOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Both settings are accepted only before the library is initialized, so the order matters, and
    // the once flag keeps later connections from repeating them.
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
  });
}

class SqliteDatabase : public Database {
public:
  SqliteDatabase(const std::string& path, Mode mode) {
    ConfigureOnce();
    // Each server worker thread owns its own connection, so no SQLite mutex is needed.
    const int flags = (mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                       : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // A failed open usually still leaves a handle, which holds the message and has to be closed
      // here because the destructor will not run.
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot open database " + path + ": " + msg);
    }
    // Readers hold a writer back only for the length of a query; a few seconds is never reached
    // but under heavy load.
    sqlite3_busy_timeout(db_, 10000);
  }
  ~SqliteDatabase() override { sqlite3_close(db_); }

  Dialect dialect() const override { return Dialect::Sqlite; }
  Statement Prepare(std::string_view sql) override { return Statement(std::make_unique<SqliteStatement>(db_, sql)); }
  void Exec(const char* sql) override {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw std::runtime_error("sql: " + msg);
    }
  }

private:
  sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path, Database::Mode mode) {
  return std::make_unique<SqliteDatabase>(path, mode);
}

bool IsPostgresAddress(std::string_view target) {
  // rfind from position 0 can match only at the start, so this is a prefix test.
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> OpenDatabase(const std::string& target, Database::Mode mode) {
  if (IsPostgresAddress(target)) return OpenPostgres(target);
  return OpenSqlite(target, mode);
}

} // namespace productserver
