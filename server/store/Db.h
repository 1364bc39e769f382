#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server::store {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};

// A CHECK, UNIQUE or foreign-key constraint refused a write: callers turn this into a refusal
// of the request, never into a crash.
class ConstraintError : public Error {
public:
    using Error::Error;
};

class Db;

// One use of a cached prepared statement. Values are only ever bound, never spliced into SQL.
// Destroying the query resets the statement so that the next user finds it clean.
class Query {
public:
    Query(Db& db, sqlite3_stmt* stmt);
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query(Query&& other) noexcept;
    ~Query();

    Query& Bind(int index, std::int64_t value);
    Query& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Query& Bind(int index, bool value) { return Bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    Query& Bind(int index, std::string_view value);
    Query& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
    Query& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
    Query& BindNull(int index);

    template <class... Args>
    Query& BindAll(const Args&... args) {
        int index = 1;
        (Bind(index++, args), ...);
        return *this;
    }

    // Runs one step: true when a row is available.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    Db* db;
    sqlite3_stmt* stmt;
};

// An open SQLite database in WAL mode, with a cache of prepared statements keyed by their
// (constant) SQL text. Owned by one thread.
class Db {
public:
    // Exclusive: the file is this process's alone from the first statement until it closes,
    // so no statement takes or releases a file lock (the running server; the admin command
    // reaches it through the server's admin channel instead of the file).
    enum class Locking { Shared, Exclusive };

    explicit Db(const std::filesystem::path& file, Locking locking = Locking::Shared);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    Query Prepare(std::string_view sql);
    // Runs fixed SQL (schema and pragmas only; never text from a request).
    void Exec(std::string_view sql);

    std::int64_t LastInsertRowId() const;
    int Changes() const;
    bool InTransaction() const;

    [[noreturn]] void Fail(int code, std::string_view where) const;

private:
    sqlite3* handle = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back unless committed. Takes the write lock up front so
// that a concurrent writer on a shared file waits on the busy timeout instead of failing
// half-way through. The commit is synced to disk (synchronous=FULL): a settled result or a
// booked stake survives a power cut once the commit has returned.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Db& db;
    bool done = false;
};

}  // namespace server::store
