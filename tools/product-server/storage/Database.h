// The product server's one storage interface: a connection that prepares statements and binds
// every value, over SQLite (a file) or PostgreSQL (a "postgresql://" address). Nothing here ever
// builds SQL from a value; values only travel through the bind calls. Statements are written
// with SQLite's numbered parameters (?1, ?2...); the PostgreSQL connection reads them as $1, $2.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace productserver {

class StatementImpl {
public:
  virtual ~StatementImpl() = default;
  virtual void Bind(int index, std::int64_t value) = 0;
  virtual void Bind(int index, double value) = 0;
  virtual void Bind(int index, std::string_view value) = 0;
  virtual bool Step() = 0;
  virtual void Reset() = 0;
  virtual std::int64_t Int(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual std::string Text(int column) const = 0;
};

class Statement {
public:
  explicit Statement(std::unique_ptr<StatementImpl> impl) : impl_(std::move(impl)) {}

  // Binds count from 1, as SQLite does.
  Statement& Bind(int index, std::int64_t value) { return impl_->Bind(index, value), *this; }
  Statement& Bind(int index, double value) { return impl_->Bind(index, value), *this; }
  Statement& Bind(int index, std::string_view value) { return impl_->Bind(index, value), *this; }
  // True while a row is available; false once the statement is done. Throws on a failure.
  bool Step() { return impl_->Step(); }
  void Run() { // for statements without rows
    while (Step()) {
    }
  }
  void Reset() { impl_->Reset(); }

  std::int64_t Int(int column) const { return impl_->Int(column); }
  double Real(int column) const { return impl_->Real(column); }
  std::string Text(int column) const { return impl_->Text(column); }

private:
  std::unique_ptr<StatementImpl> impl_;
};

class Database {
public:
  enum class Mode { ReadOnly, ReadWrite, Create };
  enum class Dialect { Sqlite, Postgres };
  virtual ~Database() = default;

  virtual Dialect dialect() const = 0;
  virtual Statement Prepare(std::string_view sql) = 0;
  virtual void Exec(const char* sql) = 0; // fixed SQL only (schema, transactions)
};

// A PostgreSQL address ("postgresql://..." or "postgres://...") or else a SQLite file.
bool IsPostgresAddress(std::string_view target);
// Throws std::runtime_error with the database's message when it cannot be opened. A PostgreSQL
// database is always opened for reading and writing; `mode` is SQLite's.
std::unique_ptr<Database> OpenDatabase(const std::string& target, Database::Mode mode);
std::unique_ptr<Database> OpenSqlite(const std::string& path, Database::Mode mode);
std::unique_ptr<Database> OpenPostgres(const std::string& address);

} // namespace productserver
