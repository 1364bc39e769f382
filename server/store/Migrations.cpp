/*
 * Brings a database up to the newest schema version in a list. Migrate checks the list, reads the
 * current version and then runs each newer step in its own transaction, so it must not be called
 * inside one.
 */
#include "server/store/Migrations.h"

#include <string>

namespace server::store {
namespace {
void EnsureVersionTable(Db& db) {
    db.Exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations("
        " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_ms INTEGER NOT NULL)");
}
}  // namespace

// A new database reports 0, so versions have to start at 1 or higher to be applied.
int SchemaVersion(Db& db) {
    EnsureVersionTable(db);
    auto query = db.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    query.Step();
    return static_cast<int>(query.Int(0));
}

void Migrate(Db& db, std::span<const Migration> migrations) {
    // Compares neighbours before the database is touched; a list of one or none passes.
    for (std::size_t i = 1; i < migrations.size(); ++i) {
        if (migrations[i].version <= migrations[i - 1].version)
            throw Error(0, "migration versions must increase: " + std::string(migrations[i].name));
    }
    int current = SchemaVersion(db);
    // With the database at 7 and a list that ends at 5, this throws instead of running against an
    // unknown schema.
    if (!migrations.empty() && current > migrations.back().version)
        throw Error(0, "database schema version " + std::to_string(current) + " is newer than this program");
    for (const Migration& migration : migrations) {
        if (migration.version <= current) continue;
        Transaction tx(db);
        db.Exec(migration.sql);
        // 2440587.5 is the Julian day of the Unix epoch, so the difference in days times 86400000
        // gives Unix milliseconds.
        db.Prepare("INSERT INTO schema_migrations(version, name, applied_ms) VALUES(?, ?, "
                   "CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER))")
            .BindAll(migration.version, migration.name)
            .Run();
        tx.Commit();
    }
}

}  // namespace server::store
