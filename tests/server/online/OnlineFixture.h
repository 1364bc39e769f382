/*
 * Carries test players from an account in the database to a running relay session and records what
 * they receive. Player creates and subscribes them, Matched takes a group through searching to a
 * match, and StartSession connects the group and waits for the start. The steps build on each
 * other: Connect takes host, port and token from the latest match-found message, so a match must
 * come first. Callbacks append to the lists in OnlinePlayer, and tests wait for them with Until,
 * which polls the clients. After each test the stored balances are compared with the ledger rows.
 */
#pragma once
// Online play through the client library: players made straight in the store (with balances),
// logged in over the API channel, searching, and joining their sessions over the relay.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/Matchmaking.h"
#include "platform/backend/RealtimeSession.h"
#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"
#include "server/auth/PasswordHasher.h"
#include "server/store/Ledger.h"
#include "server/store/Players.h"
#include "tests/server/integration/ServerFixture.h"
#include "tests/server/support/TestPotScript.h"

namespace server::testing {

// The callbacks keep a raw pointer to this object, so it must not move or be copied once it is
// subscribed.
struct OnlinePlayer {
    std::string id;
    backend::Client* client = nullptr;
    std::map<std::string, std::vector<backend::Data>> messages;  // pushed messages by class
    std::vector<backend::Data> transactions;                      // "TRANSACTION" records
    std::vector<backend::Data> gameStatus;                        // "GAME_STATUS" records
    std::vector<backend::ListenerList<const backend::Data&>::Subscription> subscriptions;
    // Null until Connect; a further Connect replaces it.
    std::unique_ptr<backend::RealtimeSession> rt;
    // This list and the event lists below are not cleared by a new Connect, so their counts run on
    // over reconnects.
    std::vector<backend::RtPacket> packets;
    // One entry for each onReady call. A refused token or a link closed by the server shows up as
    // false.
    std::vector<bool> readyEvents;
    std::vector<std::uint32_t> connected, disconnected;

    // Looks up without inserting, so asking about a class that has not arrived leaves no empty
    // list behind for Last to trip over.
    std::size_t Count(const char* messageClass) const {
        auto it = messages.find(messageClass);
        return it == messages.end() ? 0 : it->second.size();
    }
    // Throws std::out_of_range when no message of the class has arrived, so wait for it or check
    // Count first.
    const backend::Data& Last(const char* messageClass) const { return messages.at(messageClass).back(); }
    // Returns copies in order of arrival. The result is a snapshot and must be fetched again after
    // more polling.
    std::vector<backend::RtPacket> PacketsOf(std::int32_t opCode) const {
        std::vector<backend::RtPacket> out;
        for (const auto& p : packets)
            if (p.opCode == opCode) out.push_back(p);
        return out;
    }
};

class OnlineFixture : public ServerFixture {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free one; the real port is known from RelayPort() and from
        // the match-found message.
        config.play.relayPort = 0;
        config.play.searchTimeoutMs = 5000;
        config.play.readyTimeoutMs = 5000;
        config.play.reconnectWindowMs = 5000;
        config.play.sessionLingerMs = 1000;
        // The hook comes after the defaults, so that it can change them, and before the base
        // SetUp, which has to see the final values.
        Tune(config.play);
        // PotGames() is called here once and its result is stored in the callback, which therefore
        // does not depend on the fixture later.
        scripts = [games = PotGames()](relay::ScriptRegistry& registry) { RegisterPotScript(registry, games); };
        ServerFixture::SetUp();
    }
    void TearDown() override {
        // Needs both the database and the list of players, so it comes before either is taken
        // down.
        ExpectBalancesMatchLedger();
        // The handlers write into the player objects, so the links are closed before those objects
        // are destroyed. The players in turn go before the base fixture, which provides their
        // clients and io.
        for (auto& p : players)
            if (p->rt) p->rt->Disconnect();
        players.clear();
        ServerFixture::TearDown();
    }
    // An override replaces the one of its parent class unless it calls it.
    virtual void Tune(match::PlaySettings&) {}
    // Games whose sessions run the pot script in place of their own.
    virtual std::vector<std::string> PotGames() const { return {"WHOT", "LUDO", "DICE"}; }

    OnlinePlayer& Player(std::int64_t coins, std::int64_t cash = 0) {
        store::Db& db = server->Database();
        // The index keeps phones unique at a constant length: the player at index 3 gets
        // 2348010000003.
        const std::string phone = "23480" + std::to_string(10000000 + players.size());
        store::NewPlayer record;
        record.phone = phone;
        record.passwordHash = auth::PasswordHasher({1, 8 * 1024}).Hash("abc123");
        record.nickName = "nick" + std::to_string(players.size());
        record.deviceId = "device-1";
        auto id = store::Players(db).Create(record, clock.NowMs());
        EXPECT_TRUE(id);
        // Deposits are booked through the ledger and not written as bare balances, or the
        // comparison in TearDown would fail. A zero amount adds no row.
        std::vector<store::LedgerEntry> entries;
        if (coins > 0) entries.push_back({*id, store::Currency::Coin, coins});
        if (cash > 0) entries.push_back({*id, store::Currency::Cash, cash});
        if (!entries.empty()) store::Ledger(db).Book(entries, "test deposit", clock.NowMs());
        // Held by pointer so that the address captured below stays valid when the players vector
        // grows.
        auto player = std::make_unique<OnlinePlayer>();
        player->id = *id;
        player->client = &NewClient();
        auto reply = Login(*player->client, phone, "abc123");
        EXPECT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
        OnlinePlayer* p = player.get();
        for (const char* kind : {protocol::kMatchFoundMessage, protocol::kMatchUpdatedMessage,
                                 protocol::kMatchNotFoundMessage, protocol::kChallengeIssuedMessage,
                                 protocol::kChallengeAcceptedMessage, protocol::kChallengeDeclinedMessage,
                                 protocol::kChallengeStartedMessage, protocol::kChallengeExpiredMessage}) {
            std::string name = kind;
            p->subscriptions.push_back(p->client->Messages(name).Add(
                [p, name](const backend::Data& m) { p->messages[name].push_back(m); }));
        }
        p->subscriptions.push_back(p->client->ScriptMessages().Add([p](const backend::Data& m) {
            // Script messages are sorted by the key found in their data. One with both keys goes
            // into both lists, one with neither is dropped.
            auto data = m.GetData("data");
            if (data && data->Has("TRANSACTION")) p->transactions.push_back(*data);
            if (data && data->Has("GAME_STATUS")) p->gameStatus.push_back(*data);
        }));
        players.push_back(std::move(player));
        return *p;
    }

    // Polls before it tests the condition, and tests the condition before the deadline, so even a
    // zero timeout gets one full round. The condition runs again after every round and should have
    // no side effects.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Each client hands out what it received only from its own Poll.
            for (auto& client : clients) client->Poll();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // The condition is never met, so this lasts the whole duration.
    void PollFor(std::chrono::milliseconds duration) { Until([] { return false; }, duration); }

    // The reply only says whether the search was accepted. The match itself is announced later by
    // a pushed message.
    backend::Reply Search(OnlinePlayer& p, const std::string& code, std::int64_t stake, const std::string& group = "",
                          protocol::Json data = protocol::Json::object()) {
        // The stake travels in the skill field of the request.
        return Call(*p.client, backend::MatchmakingRequest(*p.client)
                                   .SetMatchShortCode(code)
                                   .SetMatchGroup(group)
                                   .SetSkill(stake)
                                   .SetMatchData(std::move(data)));
    }
    backend::Reply CancelSearch(OnlinePlayer& p, const std::string& code) {
        return Call(*p.client, backend::MatchmakingRequest(*p.client).SetMatchShortCode(code).SetAction("cancel"));
    }

    // Everyone searches the same pool and waits for the match-found message.
    std::vector<OnlinePlayer*> Matched(int count, const std::string& code, std::int64_t stake, std::int64_t coins = 1000,
                                       std::int64_t cash = 0) {
        std::vector<OnlinePlayer*> group;
        // All players exist before the first search, so the group is in search order and group[0]
        // becomes peer 1. A message that fails to arrive is recorded as a failure, but the group
        // is still returned.
        for (int i = 0; i < count; ++i) group.push_back(&Player(coins, cash));
        for (auto* p : group) EXPECT_FALSE(Search(*p, code, stake).HasErrors());
        EXPECT_TRUE(Until([&] {
            for (auto* p : group)
                if (p->Count(protocol::kMatchFoundMessage) == 0) return false;
            return true;
        }));
        return group;
    }

    // Without a token the player's own one from the match is used; passing one lets a test dial
    // with a wrong token.
    void Connect(OnlinePlayer& p, std::optional<std::string> token = std::nullopt) {
        backend::MatchMessage found(p.Last(protocol::kMatchFoundMessage));
        // The assignment destroys the previous session, so a test that wants to keep the old link
        // has to move it out first.
        p.rt = std::make_unique<backend::RealtimeSession>(io);
        backend::RtHandlers handlers;
        OnlinePlayer* self = &p;
        handlers.onReady = [self](bool ready) { self->readyEvents.push_back(ready); };
        handlers.onPlayerConnected = [self](std::uint32_t peer) { self->connected.push_back(peer); };
        handlers.onPlayerDisconnected = [self](std::uint32_t peer) { self->disconnected.push_back(peer); };
        handlers.onPacket = [self](const backend::RtPacket& packet) { self->packets.push_back(packet); };
        // Handlers are set before dialling so that the first events are not lost.
        p.rt->Configure(found.GetHost().value_or(""), static_cast<std::uint16_t>(found.GetPort().value_or(0)),
                        token.value_or(found.GetAccessToken().value_or("")), handlers);
        p.rt->Connect();
    }
    bool ConnectAll(const std::vector<OnlinePlayer*>& group) {
        for (auto* p : group) Connect(*p);
        return Until([&] {
            for (auto* p : group)
                if (!p->rt->IsReady()) return false;
            return true;
        });
    }
    bool StartSession(const std::vector<OnlinePlayer*>& group) {
        if (!ConnectAll(group)) return false;
        // Target 0 is the server, the same id that its own packets carry as sender. The session
        // starts once each seat has sent its 105.
        for (auto* p : group) p->rt->Send(105, {}, {0});
        return Until([&] {
            for (auto* p : group)
                if (p->PacketsOf(100).empty()) return false;
            return true;
        });
    }

    std::string MatchIdOf(const OnlinePlayer& p) {
        return backend::MatchMessage(p.Last(protocol::kMatchFoundMessage)).GetMatchId().value_or("");
    }
    store::Balances Balances(const OnlinePlayer& p) { return store::Ledger(server->Database()).BalancesOf(p.id); }

    // For both currencies the stored balance must equal the sum of the player's rows: a deposit of
    // 1000 and a stake of -100 must leave 900.
    void ExpectBalancesMatchLedger() {
        store::Ledger ledger(server->Database());
        for (auto& p : players) {
            store::Balances b = ledger.BalancesOf(p->id);
            EXPECT_EQ(b.coins, ledger.SumOfRows(p->id, store::Currency::Coin)) << p->id;
            EXPECT_EQ(b.cash, ledger.SumOfRows(p->id, store::Currency::Cash)) << p->id;
        }
    }

    // In order of creation: players[i] is the one with nickname "nick" followed by i.
    std::vector<std::unique_ptr<OnlinePlayer>> players;
};

}  // namespace server::testing
