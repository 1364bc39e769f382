#include "server/store/Db.h"

#include <sqlite3.h>

namespace server::store {

Query::Query(Db& owner, sqlite3_stmt* statement) : db(&owner), stmt(statement) {}

Query::Query(Query&& other) noexcept : db(other.db), stmt(other.stmt) { other.stmt = nullptr; }

Query::~Query() {
    if (stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
}

Query& Query::Bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(stmt, index, value);
    if (rc != SQLITE_OK) db->Fail(rc, "bind");
    return *this;
}

Query& Query::Bind(int index, std::string_view value) {
    int rc = sqlite3_bind_text64(stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) db->Fail(rc, "bind");
    return *this;
}

Query& Query::BindNull(int index) {
    int rc = sqlite3_bind_null(stmt, index);
    if (rc != SQLITE_OK) db->Fail(rc, "bind");
    return *this;
}

bool Query::Step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db->Fail(rc, "step");
}

void Query::Run() {
    while (Step()) {
    }
}

std::int64_t Query::Int(int column) const { return sqlite3_column_int64(stmt, column); }

std::string Query::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

bool Query::IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }

Db::Db(const std::filesystem::path& file, Locking locking) {
    // Allocation counters take a process-wide mutex on every allocation of every statement, and
    // nothing here reads them. The setting only takes before SQLite's first use in the process.
    static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)unused;
    int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        throw Error(rc, "cannot open database " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 5000);
    // Before WAL mode is entered, so that the WAL index lives in this process's memory.
    if (locking == Locking::Exclusive) Exec("PRAGMA locking_mode=EXCLUSIVE");
    Exec("PRAGMA journal_mode=WAL");
    // Lone statements (status reports, locations) may lose their last moments in a power cut;
    // transactions, which carry every money movement and match result, commit at FULL.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
}

Db::~Db() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

Query Db::Prepare(std::string_view sql) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(handle, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                    nullptr);
        if (rc != SQLITE_OK) Fail(rc, "prepare");
        found = statements.emplace(std::string(sql), stmt).first;
    }
    return Query(*this, found->second);
}

void Db::Exec(std::string_view sql) {
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(handle, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string what = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw Error(rc, "exec: " + what);
    }
}

std::int64_t Db::LastInsertRowId() const { return sqlite3_last_insert_rowid(handle); }

int Db::Changes() const { return sqlite3_changes(handle); }

bool Db::InTransaction() const { return sqlite3_get_autocommit(handle) == 0; }

void Db::Fail(int code, std::string_view where) const {
    std::string what = std::string(where) + ": " + sqlite3_errmsg(handle);
    if ((code & 0xff) == SQLITE_CONSTRAINT) throw ConstraintError(code, what);
    throw Error(code, what);
}

// The level cannot change inside a transaction, so it is raised before BEGIN and lowered
// after the end.
Transaction::Transaction(Db& database) : db(database) {
    db.Exec("PRAGMA synchronous=FULL");
    try {
        db.Exec("BEGIN IMMEDIATE");
    } catch (...) {
        db.Exec("PRAGMA synchronous=NORMAL");
        throw;
    }
}

Transaction::~Transaction() {
    try {
        if (!done) db.Exec("ROLLBACK");
    } catch (...) {
        // Nothing to do: SQLite has already rolled back when ROLLBACK itself fails.
    }
    try {
        db.Exec("PRAGMA synchronous=NORMAL");
    } catch (...) {
        // Only the next lone statement's sync level is at stake; FULL is the safe side.
    }
}

void Transaction::Commit() {
    db.Exec("COMMIT");
    done = true;
}

}  // namespace server::store
