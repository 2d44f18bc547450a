// A thin RAII face over SQLite: one connection, prepared statements with every value bound.
// Nothing here ever builds SQL from a value; values only travel through the bind calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace productserver {

class Statement {
public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds count from 1, as SQLite does.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view value);
  // True while a row is available; false once the statement is done.
  bool Step();
  void Run(); // for statements without rows
  void Reset();

  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;

private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
  enum class Mode { ReadOnly, Create };
  // Throws std::runtime_error with SQLite's message when the file cannot be opened.
  Database(const std::string& path, Mode mode);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
  void Exec(const char* sql); // fixed SQL only (schema, transactions)

private:
  sqlite3* db_ = nullptr;
};

} // namespace productserver
