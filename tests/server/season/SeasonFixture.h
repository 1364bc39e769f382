/*
 * Adds season helpers to the server fixture: one sends an event for the current season and folds
 * errors and data into one Json, the others work on the season's store directly.
 */
#pragma once
#include "protocol/Messages.h"
#include "server/season/SeasonStore.h"
#include "server/store/Players.h"
#include "tests/server/integration/ServerFixture.h"

namespace server::testing {

class SeasonFixture : public ServerFixture {
protected:
    static constexpr const char* kSeason = "SEASON-1";

    protocol::Json Season(backend::Client& client, const std::string& key, protocol::Json attributes = {}) {
        // The default argument is a JSON null, which becomes an empty object here.
        if (!attributes.is_object()) attributes = protocol::Json::object();
        // An ID given by the caller is kept, even an empty or mistyped one, so tests can send
        // wrong IDs.
        if (!attributes.contains("seasonID")) attributes["seasonID"] = kSeason;
        auto reply = Event(client, key, attributes);
        return reply.HasErrors() ? protocol::Json{{"errors", reply.GetErrors().Json()}} : reply.GetScriptData().Json();
    }

    // A player made straight in the store, registered for the season, with a nickname.
    std::string StoredPlayer(int n) {
        store::NewPlayer p;
        // Seven digits follow the prefix: n = 7 gives 08091000007.
        p.phone = "0809" + std::to_string(1000000 + n);
        p.passwordHash = "x";
        p.nickName = "P" + std::to_string(n);
        // Phone and nickname are unique in the store and the result is dereferenced unchecked, so
        // use each n once per test.
        std::string id = *store::Players(server->Database()).Create(p, clock.NowMs());
        season::SeasonStore(server->Database()).Register(kSeason, id);
        return id;
    }

    season::SeasonStore Store() { return season::SeasonStore(server->Database()); }
};

}  // namespace server::testing
