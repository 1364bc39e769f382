#pragma once
// The challenge manager on the shell's test bed: the persistent managers against a scripted
// fake backend, the caches and the challenge panel, and a user who may take challenges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/caches/CacheObjects.h"
#include "match/challenge/InviteManager.h"
#include "match/challenge/InviteObjects.h"
#include "platform/engine/Time.h"
#include "protocol/Messages.h"
#include "tests/support/ShellFixture.h"

class InviteFixture : public ::testing::Test {
protected:
    InviteFixture()
        : fx({{"TEST_Invite", [] {
                   AddCacheObjects();
                   AddInviteObjects();
               }}}) {}

    void SetUp() override {
        ResetGlobals();
        Global::UserId = "P-1";
        Global::FirstDeposit = true;
        Global::KZ_Coins = 1000;
        fx.Script("AcceptChallengeRequest", protocol::Json::object());
        fx.Script("DeclineChallengeRequest", protocol::Json::object());
        fx.Enter("TEST_Invite");
        ASSERT_TRUE(fx.WaitAvailable());
        // The client may see its connection before the fake server has accepted it.
        ASSERT_TRUE(fx.StepUntil([this] { return fx.server().OpenConnections() > 0; }));
    }
    void TearDown() override {
        ResetGlobals();
        engine::Time::SetTimeScale(1);
    }
    static void ResetGlobals() {
        Global::FirstDeposit = false;
        Global::IsFriendMode = false;
        Global::IsCashLocking = false;
        Global::KZ_Coins = Global::Real_Coins = 0;
        Global::PlayerMuteTimeDic.clear();
        SOCCER::Global_Soccer::GameType = SOCCER::Global_Soccer::GameType_Base = SOCCER::GAME_TYPE::KICKOFF;
    }

    InviteManager& Invite() { return *InviteManager::Instance; }

    // A challenge message as the server pushes it; the challenger is listed first among the
    // accepted.
    static protocol::Json Message(const char* kind, const std::string& id, const std::string& text = "1/500/2",
                                  std::vector<std::string> challenged = {"P-1"},
                                  std::vector<std::string> accepted = {"P-9"},
                                  std::vector<std::string> declined = {}, const std::string& challenger = "P-9") {
        auto players = [](const std::vector<std::string>& ids) {
            protocol::Json list = protocol::Json::array();
            for (const auto& player : ids) list.push_back({{"id", player}, {"name", "nick-" + player}});
            return list;
        };
        return {{"@class", kind},
                {"challenge",
                 {{"challengeId", id},
                  {"challengeMessage", text},
                  {"challengeShortCode", "FRIEND_CHALLENGE"},
                  {"state", "ISSUED"},
                  {"challenger", {{"id", challenger}, {"name", "nick-" + challenger}}},
                  {"challenged", players(challenged)},
                  {"accepted", players(accepted)},
                  {"declined", players(declined)}}}};
    }

    // Pushes a message and steps until the client has handed it to its listeners.
    void Deliver(const protocol::Json& message) {
        bool arrived = false;
        auto probe = Backend_Manager::Instance->Client()
                         .Messages(message["@class"].get<std::string>())
                         .Add([&arrived](const backend::Data&) { arrived = true; });
        fx.Push(message);
        ASSERT_TRUE(fx.StepUntil([&] { return arrived; }, 300));
    }
    void Issue(const std::string& id, const std::string& text = "1/500/2", const std::string& challenger = "P-9") {
        Deliver(Message(protocol::kChallengeIssuedMessage, id, text, {"P-1"}, {challenger}, {}, challenger));
    }
    std::size_t Sent(const std::string& kind) { return fx.RequestsFor(kind).size(); }
    // Steps until the request count of a kind reaches n.
    bool SentReaches(const std::string& kind, std::size_t n, long long frames = 120) {
        return fx.StepUntil([&] { return Sent(kind) >= n; }, frames);
    }

    shell::testing::ShellFixture fx;
};
