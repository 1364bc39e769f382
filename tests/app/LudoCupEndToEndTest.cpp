// A 16-entrant Ludo cup on the real server binary. Two entrants are app processes driven
// through the UI; the fourteen others share one lighter process on the backend client library,
// since sixteen app processes would crowd the machine. The two apps and two light entrants form
// round-1 group 1: the light two leave their group game and the second app drops out of it, so
// the first app wins it and returns to the bracket. In group 2 one light entrant never comes:
// at the (shortened) deadline the first who came wins by walkover, the server pushes the bracket,
// and the first app, waiting on it, sees its semi-final filled and asks for that game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <boost/asio/io_context.hpp>

#include "core/Global.h"
#include "games/ludo/table/LudoGameController.h"
#include "match/contexts/Global_Ludo.h"
#include "platform/backend/Client.h"
#include "platform/backend/Matchmaking.h"
#include "platform/backend/RealtimeSession.h"
#include "platform/backend/Requests.h"
#include "platform/engine/testing/UiHarness.h"
#include "protocol/Messages.h"
#include "protocol/SessionOpcodes.h"
#include "tests/support/AppClient.h"
#include "tournament/TournamentManager.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
using test_support::AppClient;

constexpr int kDeadlineMs = 25000;

std::string Phone(int i) { return "0803100" + std::to_string(1000 + i); }

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// A light entrant: an API session, its match messages, its cup pushes and a relay link.
struct Entrant {
    std::unique_ptr<backend::Client> client;
    std::vector<backend::MessageListeners::Subscription> subscriptions;
    std::vector<backend::Data> found;
    int cupPushes = 0;
    std::unique_ptr<backend::RealtimeSession> rt;
    std::vector<std::int32_t> opcodes;
    std::string id;
};

class LightEntrants {
public:
    LightEntrants(std::uint16_t port, int count) {
        backend::Settings settings;
        settings.port = port;
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<Entrant>();
            e->client = std::make_unique<backend::Client>(io, settings);
            e->client->Start();
            Entrant* self = e.get();
            e->subscriptions.push_back(e->client->Messages(protocol::kMatchFoundMessage).Add([self](const backend::Data& m) {
                self->found.push_back(m);
            }));
            e->subscriptions.push_back(e->client->ScriptMessages().Add([self](const backend::Data& m) {
                if (auto data = m.GetData("data"); data && data->Has("TOURNAMENT")) ++self->cupPushes;
            }));
            all.push_back(std::move(e));
        }
    }
    Entrant& operator[](std::size_t i) { return *all[i]; }

    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            for (auto& e : all) e->client->Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool LogIn(Entrant& e, const std::string& phone) {
        std::optional<bool> ok;
        backend::AuthenticationRequest(*e.client)
            .SetUserName(phone)
            .SetPassword("abc123")
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "dev-" + phone}, {"version", Global::VERSION}, {"push_token", ""}})
            .Send([&](const backend::Reply& r) {
                ok = !r.HasErrors();
                e.id = r.GetFields().GetString("userId").value_or("");
            });
        return Until([&] { return ok.has_value(); }) && *ok;
    }
    bool Search(Entrant& e, const std::string& code, const std::string& group, protocol::Json data = protocol::Json::object()) {
        std::optional<bool> ok;
        backend::MatchmakingRequest(*e.client).SetMatchShortCode(code).SetMatchGroup(group).SetSkill(100).SetMatchData(std::move(data)).Send(
            [&](const backend::Reply& r) { ok = !r.HasErrors(); });
        return Until([&] { return ok.has_value(); }) && *ok;
    }
    // Joins the relay session of the entrant's last found match and says it is ready.
    bool Ready(Entrant& e) {
        const backend::MatchMessage found(e.found.back());
        e.rt = std::make_unique<backend::RealtimeSession>(io);
        e.opcodes.clear();
        backend::RtHandlers handlers;
        Entrant* self = &e;
        handlers.onPacket = [self](const backend::RtPacket& p) { self->opcodes.push_back(p.opCode); };
        e.rt->Configure(found.RealtimeResponse(), handlers);
        e.rt->Connect();
        if (!Until([&] { return e.rt->IsReady(); })) return false;
        return e.rt->Send(protocol::opcode::kReady, {}, {0}, true);
    }
    static bool Heard(const Entrant& e, std::int32_t opCode) {
        return std::find(e.opcodes.begin(), e.opcodes.end(), opCode) != e.opcodes.end();
    }
    std::string Bracket(Entrant& e, const std::string& cupId, int round, int group) {
        std::optional<std::string> winner;
        backend::LogEventRequest(*e.client).SetEventKey("LUDO_TOURNAMENT_LOAD").SetEventAttribute("TournamentID", cupId).Send(
            [&](const backend::Reply& r) {
                winner = "?";
                for (const auto& row : r.GetScriptData().GetDataList("RESULTS").value_or(std::vector<backend::Data>{}))
                    if (row.GetNumber("Round") == round && row.GetNumber("Group") == group)
                        winner = row.GetString("Winner").value_or("") + " of " + row.GetString("Participate").value_or("");
            });
        Until([&] { return winner.has_value(); });
        return winner.value_or("?");
    }

    boost::asio::io_context io;
    std::vector<std::unique_ptr<Entrant>> all;
};

// A client's step that did not happen: its line written, the process fails.
int Failed(AppClient& c, const std::string& step) {
    c.Fail(step);
    return 1;
}

// The two apps: into the cup by its search, then into their group game.
bool EnterCup(AppClient& c, const std::string& phone, const fs::path& searched) {
    if (!c.LogIn(phone) || !c.OpenMatchScene(GAME_NAME::LUDO)) return false;
    if (AppClient::Shown("Canvas_Normal/Panel_Rule")) harness::Click("Canvas_Normal/Panel_Rule/BTN_Close");
    c.Frames(2);
    if (!harness::Click("Canvas_Normal/Panel_Mode/BTN_Play")) return c.Fail("play");
    c.Frames(2);
    if (!harness::Click("Canvas_Normal/Panel_Play_Players/BTN_Snipper")) return c.Fail("cup count");
    c.Frames(2);
    if (!harness::Click("Canvas_Normal/Panel_Play_EntryFee/BTN_Next")) return c.Fail("search");
    // The search is pooled before the light entrants join, so the apps sit in round-1 group 1.
    c.Until([] { return false; }, std::chrono::seconds(2));
    Touch(searched);
    if (!c.Until([] { return engine::SceneManager::ActiveSceneName() == "LUDO_Tournament"; }, std::chrono::seconds(60)))
        return c.Fail("cup scene");
    c.Out() << "cup " << LUDO::Global_Ludo::TOURNAMENT_ID << "\n";
    if (!c.Until([] { return engine::SceneManager::ActiveSceneName() == "LUDO_Game"; }, std::chrono::seconds(60))) {
        c.Out() << "in " << LUDO::Global_Ludo::TOURNAMENT_Round << "_" << LUDO::Global_Ludo::TOURNAMENT_Group << "\n";
        return c.Fail("group game");
    }
    return true;
}

int RunWinner(AppClient& c, const fs::path& dir) {
    if (!EnterCup(c, Phone(0), dir / "searched0")) return 1;
    if (!c.Until([] { return engine::SceneManager::ActiveSceneName() == "LUDO_Tournament"; }, std::chrono::seconds(90)))
        return Failed(c, "back in the cup");
    c.Out() << "back " << LUDO::Global_Ludo::TOURNAMENT_Round << "\n";
    // The semi-final waits for group 2, which the deadline decides; the push brings it.
    const std::string opponent = "Canvas_Tournament/Panel_Bracket/Group_2_0/Slot_1";
    if (!c.Until([&] {
            auto* slot = harness::FindByPath(opponent);
            return slot && !slot->GetComponent<Tournament_Item>()->Player_ID.empty();
        }, std::chrono::milliseconds(kDeadlineMs + 30000)))
        return Failed(c, "semi-final filled");
    c.Out() << "semi " << harness::FindByPath(opponent)->GetComponent<Tournament_Item>()->Player_ID << "\n";
    if (!c.Until([] { return LUDO::Ludo_TournamentManager::Instance && LUDO::Ludo_TournamentManager::Instance->isStopGetData; }))
        return Failed(c, "semi-final requested");
    c.Out() << "requested " << LUDO::Global_Ludo::TOURNAMENT_Round << "_" << LUDO::Global_Ludo::TOURNAMENT_Group << "\n";
    return 0;
}

int RunDropper(AppClient& c, const fs::path& dir) {
    if (!EnterCup(c, Phone(1), dir / "searched1")) return 1;
    using LUDO::LudoGameController;
    if (!c.Until([] {
            const auto* table = LudoGameController::Instance.get();
            return table && table->stage() != LudoGameController::Stage::NotLaidOut &&
                   table->stage() != LudoGameController::Stage::NotStarted;
        }))
        return Failed(c, "group game started");
    c.Out() << "dropping\n";
    return 0;  // the process ends: its relay link is gone for good
}

int RunLight(AppClient& c, std::uint16_t port, const fs::path& dir) {
    LightEntrants light(port, 14);
    for (int i = 0; i < 14; ++i)
        if (!light.LogIn(light[static_cast<std::size_t>(i)], Phone(i + 2))) return Failed(c, "light login");
    if (!light.Until([&] { return fs::exists(dir / "searched0") && fs::exists(dir / "searched1"); }, std::chrono::seconds(90)))
        return Failed(c, "apps searching");
    for (int i = 0; i < 14; ++i)
        if (!light.Search(light[static_cast<std::size_t>(i)], "LUDO_16", "")) return Failed(c, "light search");
    if (!light.Until([&] {
            for (auto& e : light.all) if (e->found.empty()) return false;
            return true;
        }))
        return Failed(c, "cup found");
    for (auto& e : light.all)
        if (!light.Ready(*e)) return Failed(c, "light ready");
    if (!light.Until([&] {
            for (auto& e : light.all) if (!LightEntrants::Heard(*e, protocol::opcode::kStartGame)) return false;
            return true;
        }))
        return Failed(c, "cup started");
    const std::string cupId = backend::MatchMessage(light[0].found.back()).GetMatchId().value_or("");
    auto groupData = [&](int group) {
        return protocol::Json{{"BetAmount", 100}, {"EndCondition", 16}, {"TournamentID", cupId}, {"Round", 1}, {"Group", group}, {"GameName", "LUDO"}};
    };
    // Group 1: the two light members come and leave at the start.
    for (std::size_t i : {0u, 1u})
        if (!light.Search(light[i], "LUDO_TOURNAMENT", cupId + "_1_0", groupData(0))) return Failed(c, "group 1 search");
    // Group 2: three come; the fourth never does.
    for (std::size_t i : {2u, 3u, 4u})
        if (!light.Search(light[i], "LUDO_TOURNAMENT", cupId + "_1_1", groupData(1))) return Failed(c, "group 2 search");
    if (!light.Until([&] { return light[0].found.size() == 2 && light[1].found.size() == 2; }, std::chrono::seconds(60)))
        return Failed(c, "group 1 found");
    for (std::size_t i : {0u, 1u})
        if (!light.Ready(light[i])) return Failed(c, "group 1 ready");
    if (!light.Until([&] { return LightEntrants::Heard(light[0], protocol::opcode::kStartGame); })) return Failed(c, "group 1 started");
    for (std::size_t i : {0u, 1u}) {
        light[i].rt->Send(protocol::opcode::kPlayerLeft, {}, {0}, true);
        light[i].rt->Disconnect();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs + 30000);
    while (light.Bracket(light[5], cupId, 1, 1).rfind(" of ", 0) == 0) {
        if (std::chrono::steady_clock::now() > end) return Failed(c, "walkover");
        light.Until([] { return false; }, std::chrono::milliseconds(200));
    }
    light.Until([] { return false; }, std::chrono::seconds(1));
    c.Out() << "group1 " << light.Bracket(light[5], cupId, 1, 0) << "\n";
    c.Out() << "group2 " << light.Bracket(light[5], cupId, 1, 1) << "\n";
    c.Out() << "firstcomer " << light[2].id << " absent " << light[5].id << "\n";
    c.Out() << "pushes " << light[5].cupPushes << "\n";
    // Stay in the cup until the winner has asked for its semi-final.
    light.Until([&] { return fs::exists(dir / "done"); }, std::chrono::seconds(60));
    return 0;
}

TEST(LudoCupEndToEndTest, SixteenEnterAGroupGameIsPlayedOutAndAnAbsentPlayerLosesByWalkover) {
    test_support::ServerProcess server{
        {}, {"--tls", "false", "--cup-group-deadline-ms", std::to_string(kDeadlineMs), "--reconnect-window-ms", "3000"}};
    ASSERT_NE(server.Start(), 0);
    std::vector<std::string> phones;
    for (int i = 0; i < 16; ++i) phones.push_back(Phone(i));
    const auto ids = test_support::CreateFundedPlayers(server, phones, 100);
    const fs::path dir = server.DataDir() / "sync";
    fs::create_directories(dir);
    const auto runs = test_support::RunClientProcesses(server, 3, [&](std::size_t i, AppClient& c) {
        if (i == 0) {
            const int status = RunWinner(c, dir);
            Touch(dir / "done");
            return status;
        }
        if (i == 1) return RunDropper(c, dir);
        return RunLight(c, server.ApiPort(), dir);
    });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string all;
        for (const auto& line : runs[i].lines) all += "\n  " + line;
        EXPECT_TRUE(runs[i].ok) << "client " << i << all;
    }
    for (const auto& run : runs) ASSERT_TRUE(run.ok);
    const auto& winner = runs[0].lines;
    const auto& light = runs[2].lines;
    ASSERT_EQ(winner.size(), 4u);
    ASSERT_EQ(light.size(), 4u);
    EXPECT_EQ(winner[1], "back 1");
    // Group 1 went to the app that stayed; group 2 to the first who came, not to the absent.
    EXPECT_EQ(light[0].substr(0, 7 + ids[0].size()), "group1 " + ids[0]);
    const std::string firstComer = light[2].substr(11, light[2].find(" absent") - 11);
    EXPECT_EQ(light[1].substr(0, 7 + firstComer.size()), "group2 " + firstComer);
    EXPECT_NE(light[1].find(light[2].substr(light[2].find("absent ") + 7)), std::string::npos) << "the absent player stays in its seat";
    EXPECT_EQ(winner[2], "semi " + firstComer);
    EXPECT_EQ(winner[3], "requested 2_0");
    EXPECT_GE(std::stoi(light[3].substr(7)), 2) << "the others heard of both decisions";
}

}  // namespace
