/*
 * Runs the storage interface over libpq on one connection, which is opened again after a loss.
 * Prepare only rewrites the SQL and keeps it; the first Step gets a server-side prepared name,
 * sends the bound values as text and holds the whole result, through which later Steps move. The
 * map from SQL to names is shared by the statements of one database and is emptied when the
 * connection is reset, because those names end with the server session.
 */
#include "Database.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace productserver {

namespace {

// "?12" becomes "$12"; our statements hold no '?' of their own inside quotes.
std::string Numbered(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  for (std::size_t i = 0; i < sql.size(); ++i)
    out.push_back(sql[i] == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9' ? '$' : sql[i]);
  return out;
}

class Connection {
public:
  explicit Connection(const std::string& address) : conn_(PQconnectdb(address.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before PQfinish frees it. The
      // destructor does not run for a constructor that throws, which is why the connection is
      // closed here.
      const std::string msg = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw std::runtime_error("cannot open database " + Redacted(address) + ": " + msg);
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr); // "already exists" notices are expected
  }
  ~Connection() { PQfinish(conn_); }

  // The name of `sql` prepared on this connection, preparing it on first use. A connection
  // lost (the database restarted) is opened again and its statements prepared afresh.
  const std::string& Prepared(const std::string& sql) {
    if (PQstatus(conn_) != CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INTRANS) {
      PQreset(conn_);
      names_.clear();
    }
    auto it = names_.find(sql);
    if (it != names_.end()) return it->second;
    const std::string name = "s" + std::to_string(names_.size() + 1);
    const bool idle = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    PGresult* r = PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
    if (Failed(r) && idle && PQstatus(conn_) != CONNECTION_OK) {
      PQclear(r);
      PQreset(conn_);
      names_.clear();
      r = PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
    }
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(std::string("prepare: ") + PQerrorMessage(conn_));
    return names_.emplace(sql, name).first->second;
  }
  PGconn* get() const { return conn_; }
  void Forget() { names_.clear(); }

  // Runs `run` (which returns a result); when it fails because the connection was lost (the
  // database restarted) outside a transaction, opens the connection again and runs it once
  // more. Inside a transaction the failure stands: the transaction is gone with the connection.
  template <class Run>
  PGresult* Retrying(Run run) {
    // Read before the run, since a lost connection no longer reports that it was idle. `run` may
    // be called twice, so it must look up anything tied to the session itself: Execute's calls
    // Prepared again, which finds names_ empty and prepares the statement on the new session.
    const bool idle = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    PGresult* r = run();
    if (Failed(r) && idle && PQstatus(conn_) != CONNECTION_OK) {
      PQclear(r);
      PQreset(conn_);
      names_.clear();
      r = run();
    }
    return r;
  }
  static bool Failed(const PGresult* r) {
    const auto status = PQresultStatus(r);
    return status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK;
  }

  // The address without its password, for messages.
  static std::string Redacted(const std::string& address) {
    const auto at = address.find('@');
    const auto scheme = address.find("://");
    if (at == std::string::npos || scheme == std::string::npos) return address;
    // The search starts past "://", so the scheme's own colon is not taken for the one before the
    // password. With no colon ahead of the '@' there is no password to hide.
    const auto colon = address.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return address;
    return address.substr(0, colon) + ":***" + address.substr(at);
  }

private:
  PGconn* conn_;
  std::unordered_map<std::string, std::string> names_;
};

class PostgresStatement : public StatementImpl {
public:
  // Keeps a reference to the database's connection, so the statement must not be stepped after
  // that database is gone.
  PostgresStatement(Connection& conn, std::string sql) : conn_(conn), sql_(std::move(sql)) {}
  ~PostgresStatement() override { PQclear(result_); }

  void Bind(int index, std::int64_t value) override { Set(index, std::to_string(value)); }
  void Bind(int index, double value) override {
    char buf[40];
    // Seventeen significant digits bring a double back exactly: 0.1 travels as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof(buf), "%.17g", value);
    Set(index, buf);
  }
  void Bind(int index, std::string_view value) override { Set(index, std::string(value)); }

  bool Step() override {
    if (!result_) Execute();
    // row_ starts at -1, so with two rows the calls reach 0 and 1 (true) and then 2 (false); a
    // command without rows ends at once. After the end the query is not run again until Reset.
    return ++row_ < PQntuples(result_);
  }
  void Reset() override {
    PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    values_.clear();
  }
  std::int64_t Int(int column) const override { return std::strtoll(Value(column), nullptr, 10); }
  double Real(int column) const override { return std::strtod(Value(column), nullptr); }
  std::string Text(int column) const override {
    return std::string(Value(column), static_cast<std::size_t>(PQgetlength(result_, row_, column)));
  }

private:
  void Set(int index, std::string value) {
    if (index < 1) throw std::runtime_error("bind: index " + std::to_string(index));
    // Slots skipped by an out-of-order bind hold empty strings, not NULL: binding 3 first leaves 1
    // and 2 as ''.
    if (values_.size() < static_cast<std::size_t>(index)) values_.resize(static_cast<std::size_t>(index));
    values_[static_cast<std::size_t>(index - 1)] = std::move(value);
  }
  void Execute() {
    std::vector<const char*> params;
    for (const auto& v : values_) params.push_back(v.c_str());
    result_ = conn_.Retrying([&] {
      const std::string& name = conn_.Prepared(sql_);
      return PQexecPrepared(conn_.get(), name.c_str(), static_cast<int>(params.size()), params.data(), nullptr,
                            nullptr, 0);
    });
    if (Connection::Failed(result_)) {
      const std::string msg = PQresultErrorMessage(result_);
      PQclear(result_);
      result_ = nullptr;
      if (PQstatus(conn_.get()) != CONNECTION_OK) conn_.Forget();
      throw std::runtime_error("sql: " + msg);
    }
  }
  // Gives "" when there is no current row and, as libpq does, for SQL NULL, so Int and Real read
  // both as 0 and Text as empty.
  const char* Value(int column) const {
    if (!result_ || row_ < 0 || row_ >= PQntuples(result_) || column >= PQnfields(result_)) return "";
    return PQgetvalue(result_, row_, column);
  }

  Connection& conn_;
  std::string sql_;
  std::vector<std::string> values_;
  PGresult* result_ = nullptr;
  int row_ = -1;
};

class PostgresDatabase : public Database {
public:
  explicit PostgresDatabase(const std::string& address) : conn_(address) {}
  Dialect dialect() const override { return Dialect::Postgres; }
  Statement Prepare(std::string_view sql) override {
    return Statement(std::make_unique<PostgresStatement>(conn_, Numbered(sql)));
  }
  void Exec(const char* sql) override {
    // A connection already known to be lost is replaced even if a transaction was open on it. So
    // once the database is back, the ROLLBACK in Migrate's handler reaches a fresh session, where
    // it only draws a warning, and the first error is rethrown.
    if (PQstatus(conn_.get()) != CONNECTION_OK) {
      PQreset(conn_.get());
      conn_.Forget();
    }
    PGresult* r = conn_.Retrying([&] { return PQexec(conn_.get(), sql); });
    const bool failed = Connection::Failed(r);
    const std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    if (failed) throw std::runtime_error("sql: " + msg);
  }

private:
  Connection conn_;
};

} // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& address) {
  return std::make_unique<PostgresDatabase>(address);
}

} // namespace productserver
