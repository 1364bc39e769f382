/*
 * Tests schema migration and the player table against real SQLite files, each test in a temporary
 * directory of its own. The migration tests cover reopening, a step that fails halfway, and lists
 * that do not fit the database. The player tests migrate a new database first, then check unique
 * phones and nicknames and the handling of text that looks like SQL.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "server/common/Random.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"

namespace server::store {
namespace {

// Declare it before the Db in a test: locals are destroyed in reverse order, so the database
// closes before its directory is removed.
class TempDir {
public:
    TempDir() : path(std::filesystem::temp_directory_path() / ("tarmolin-store-" + RandomHex(6))) {
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

NewPlayer Sample(std::string phone) {
    NewPlayer p;
    p.phone = std::move(phone);
    p.passwordHash = "hash";
    p.fullName = "Ada Obi";
    return p;
}

TEST(Migrations, AppliesOnceAndKeepsDataAcrossReopen) {
    TempDir dir;
    std::string id;
    {
        // The inner scope closes the first connection, so the second Db reads what really reached
        // the file.
        Db db(dir.path / "db.sqlite");
        Migrate(db, ServerMigrations());
        EXPECT_EQ(SchemaVersion(db), ServerMigrations().back().version);
        id = *Players(db).Create(Sample("08030000001"), 1);
    }
    Db db(dir.path / "db.sqlite");
    Migrate(db, ServerMigrations());
    auto found = Players(db).FindByPhone("08030000001");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, id);
}

TEST(Migrations, FailedStepLeavesPreviousVersion) {
    TempDir dir;
    Db db(dir.path / "db.sqlite");
    const Migration steps[] = {{1, "good", "CREATE TABLE a(x INTEGER);"},
                               {2, "bad", "CREATE TABLE b(x INTEGER); CREATE TABLE a(y INTEGER);"}};
    // Step 2 creates b, then fails because step 1 already made a. Step 1 was committed separately,
    // so the version stays at 1.
    EXPECT_THROW(Migrate(db, steps), Error);
    EXPECT_EQ(SchemaVersion(db), 1);
    // Step 2's first table was rolled back with it.
    EXPECT_NO_THROW(db.Exec("CREATE TABLE b(x INTEGER)"));
}

TEST(Migrations, RefusesUnorderedListAndNewerDatabase) {
    TempDir dir;
    Db db(dir.path / "db.sqlite");
    const Migration unordered[] = {{2, "b", "SELECT 1;"}, {1, "a", "SELECT 1;"}};
    // Versions must ascend; 2 before 1 is refused.
    EXPECT_THROW(Migrate(db, unordered), Error);
    const Migration two[] = {{1, "a", "SELECT 1;"}, {2, "b", "SELECT 1;"}};
    Migrate(db, two);
    // The database is at version 2 while this list ends at 1, as when an older program opens a
    // newer file.
    EXPECT_THROW(Migrate(db, std::span(two).first(1)), Error);
}

TEST(Players, PhoneAndNicknameAreUnique) {
    TempDir dir;
    Db db(dir.path / "db.sqlite");
    Migrate(db, ServerMigrations());
    Players players(db);
    auto a = players.Create(Sample("08030000001"), 1);
    ASSERT_TRUE(a);
    // A taken phone yields an empty result, not an exception.
    EXPECT_FALSE(players.Create(Sample("08030000001"), 1));
    auto b = players.Create(Sample("08030000002"), 1);
    EXPECT_TRUE(players.SetNickName(*a, "Ada"));
    // Nicknames are compared without regard to case, so "aDA" collides with "Ada".
    EXPECT_FALSE(players.SetNickName(*b, "aDA"));
    EXPECT_TRUE(players.SetNickName(*b, "Obi"));
    EXPECT_EQ(players.FindById(*b)->nickName, "Obi");
    EXPECT_EQ(players.FindById(*a)->nickName, "Ada");
}

TEST(Players, TextIsBoundNotSpliced) {
    TempDir dir;
    Db db(dir.path / "db.sqlite");
    Migrate(db, ServerMigrations());
    Players players(db);
    // Pasted into a statement, this would close the quoted value and start a second command. As a
    // bound value it is stored and found again letter for letter.
    std::string hostile = "x'); DROP TABLE players; --";
    auto id = players.Create(Sample(hostile), 1);
    ASSERT_TRUE(id);
    EXPECT_EQ(players.FindByPhone(hostile)->id, *id);
    // Spliced in, this condition would match every row; bound, it is just a phone nobody has.
    EXPECT_FALSE(players.FindByPhone("' OR '1'='1"));
}

}  // namespace
}  // namespace server::store
