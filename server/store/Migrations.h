#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "server/store/Db.h"

namespace server::store {

// One numbered schema step. Versions are applied in increasing order, each in its own
// transaction together with its row in schema_migrations, so a failed step leaves the database
// at the previous version.
struct Migration {
    int version;
    std::string_view name;
    std::string_view sql;
};

// Applies every migration newer than the database's version. Refuses a list whose versions are
// not strictly increasing, and a database that is newer than the program.
void Migrate(Db& db, std::span<const Migration> migrations);
int SchemaVersion(Db& db);

// Every migration of the server, in order. New tables go in a new numbered entry at the end
// (server/store/Schema.cpp); an applied entry is never edited.
std::span<const Migration> ServerMigrations();

}  // namespace server::store
