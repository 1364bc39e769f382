// What a durable money commit costs: one stake booking committed at synchronous=FULL (every
// Transaction) against the same booking committed at NORMAL. The database lives in the working
// directory, not in /tmp, which is often a RAM disk where a sync costs nothing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "server/common/Random.h"
#include "server/store/Ledger.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"

namespace {
using namespace server::store;

struct LedgerDb {
    LedgerDb() : dir(std::filesystem::current_path() / ("bench-ledger-" + server::RandomHex(6))) {
        std::filesystem::create_directories(dir);
        db = std::make_unique<Db>(dir / "db.sqlite");
        Migrate(*db, ServerMigrations());
        NewPlayer p;
        p.phone = "08030000001";
        p.passwordHash = "h";
        player = *Players(*db).Create(p, 1);
    }
    ~LedgerDb() {
        db.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Db> db;
    std::string player;
};

void BM_BookingCommittedFull(benchmark::State& state) {
    LedgerDb l;
    LedgerEntry credit{l.player, Currency::Cash, 1};
    for (auto _ : state) {
        Transaction tx(*l.db);
        Ledger(*l.db).Book({&credit, 1}, "bench", 1);
        tx.Commit();
    }
}
BENCHMARK(BM_BookingCommittedFull)->Unit(benchmark::kMicrosecond);

void BM_BookingCommittedNormal(benchmark::State& state) {
    LedgerDb l;
    LedgerEntry credit{l.player, Currency::Cash, 1};
    for (auto _ : state) {
        l.db->Exec("BEGIN IMMEDIATE");
        Ledger(*l.db).Book({&credit, 1}, "bench", 1);
        l.db->Exec("COMMIT");
    }
}
BENCHMARK(BM_BookingCommittedNormal)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
