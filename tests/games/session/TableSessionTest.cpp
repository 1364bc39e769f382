// The app's own Whot and Ludo tables against the server's own scripts, in-process, with a bare
// client library player as the opponent: the user's link lost and back within the window asks
// for the state, the table catches up with what it missed and play goes on from there; and
// intents the opponent forges (out of turn, a card it does not hold, a move of someone else's
// seed) never move anything on the user's table.
#include <deque>
#include <random>

#include "app/Scenes.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Global.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/ludo/table/LudoGameController.h"
#include "games/ludo/table/Ludo_GameRealTimeManager.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameRealTimeManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Whot.h"
#include "server/scripts/LudoScript.h"
#include "tests/games/session/SessionFixture.h"
#include "tests/server/scripts/whot/WhotTable.h"

namespace session::testing {
namespace {

using protocol::PacketData;
using Whot_Game::Whot_DealerSystem;
using LUDO::LudoGameController;
namespace whot = server::testing::whot;
namespace ludo_wire = LUDO::wire;

class TableSession : public SessionFixture {
protected:
    std::vector<std::string> PotGames() const override { return {}; }

    void SetUp() override {
        SessionFixture::SetUp();
        engine::SceneManager::Register("WHOT_Game", [](engine::Scene&) { app::scenes::BuildWhotGame(app::AppConfig{}); });
        engine::SceneManager::Register("LUDO_Game", [](engine::Scene&) { app::scenes::BuildLudoGame(app::AppConfig{}); });
        engine::SceneManager::Register("LUDO_Main", [](engine::Scene&) {});
        // Seeded deals, and Ludo's dice from the queue while it lasts.
        server->Online().Scripts().Register("WHOT", [this](server::relay::SessionServices& services) {
            server::scripts::WhotScriptOptions options;
            options.random = Whot_Game::MakeRandomIndex(rng);
            return std::make_unique<whot::WhotScript>(services, std::move(options));
        });
        server::scripts::LudoScript::Options ludo;
        ludo.dice = [this](int lo, int hi) {
            if (faces.empty()) return std::uniform_int_distribution<int>(lo, hi)(rng);
            const int face = faces.front();
            faces.pop_front();
            return face;
        };
        server->Online().Scripts().Register("LUDO", [ludo](server::relay::SessionServices& services) {
            return std::make_unique<server::scripts::LudoScript>(services, ludo);
        });
    }
    void TearDown() override {
        Whot_Game::Global_Whot::MatchMessage.reset();
        Whot_Game::Global_Whot::OrderPlayerIdList.clear();
        LUDO::Global_Ludo::MatchMessage.reset();
        LUDO::Global_Ludo::OrderPlayerIdList.clear();
        Global::GameName = GAME_NAME::NONE;
        SessionFixture::TearDown();
    }
    void HandOff(const backend::Data& message) override {
        Global::GameMode = GAME_MODE::NORMAL;
        Global::MaxPlayers = 2;
        Global::BetPlace = 100;
        if (ludo) {
            Global::GameName = GAME_NAME::LUDO;
            LUDO::Global_Ludo::MatchMessage = message;
            LUDO::Ludo_GameManager::Instance().resetAllData();
        } else {
            Whot_Game::Global_Whot::MatchMessage = message;
        }
    }

    void Start(const std::string& scene) {
        ludo = scene == "LUDO_Game";
        EnterMatch(scene);
        OpponentJoins(true);
        opponentHeartbeats = true;
    }
    GameRealTimeManager& Rt() {
        if (ludo) return *LUDO::Ludo_GameRealTimeManager::Instance;
        return *Whot_Game::Whot_GameRealTimeManager::Instance;
    }
    // Packets of one opcode the app's manager has handled (it logs every one it receives).
    std::size_t Received(std::int32_t opCode) const {
        const std::string line = "] " + std::to_string(opCode) + ":0";
        return static_cast<std::size_t>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0;
        }));
    }
    void LoseLink() {
        Rt().realTimeSession->Disconnect();
        ASSERT_TRUE(StepUntil([&] { return Rt().Flag_Disconnected; }, 300));
    }
    void LinkBack() {
        Rt().realTimeSession->Connect();
        ASSERT_TRUE(StepUntil([&] { return !Rt().Flag_Disconnected; }, 400));
    }
    // What the opponent last heard from the server on an opcode.
    PacketData OpponentLast(std::int32_t opCode) const {
        auto all = opponent->PacketsOf(opCode);
        return all.empty() ? PacketData() : all.back().data;
    }
    std::size_t OpponentCount(std::int32_t opCode) const { return opponent->PacketsOf(opCode).size(); }
    // An intent of the opponent's to the session's server script.
    void OpponentSends(std::int32_t opCode, PacketData data = {}) { opponent->rt->Send(opCode, std::move(data), {0}); }

    // Whot: the table at rest with the named player's turn given.
    static Whot_DealerSystem& Dealer() { return *Whot_DealerSystem::Instance; }
    bool WhotTurnShown(const std::string& id) {
        return StepUntil([&] {
            const int at = Dealer().IndexOf(id);
            return Dealer().gameStarted && at >= 0 && Dealer().CurrentPlayerIndex() == at &&
                   Dealer().PlayerSystemList[static_cast<std::size_t>(at)]->IsPlay;
        });
    }
    void UserPicks() {
        const std::size_t seen = OpponentCount(whot::wire::kState);
        Dealer().PlayerSystemList[static_cast<std::size_t>(Dealer().IndexOf(user->id))]->Event_PICK_CARD();
        ASSERT_TRUE(StepUntil([&] { return OpponentCount(whot::wire::kState) > seen; }));
    }
    // The Whot table with the user to move, the opponent's turn passed by a pick if need be.
    void WhotUserToMove() {
        ASSERT_TRUE(StepUntil([&] { return Dealer().gameStarted; }));
        if (Dealer().IndexOf(user->id) != Dealer().CurrentPlayerIndex()) {
            ASSERT_TRUE(WhotTurnShown(opponent->id));
            OpponentSends(whot::wire::kPick);
        }
        ASSERT_TRUE(WhotTurnShown(user->id));
    }

    // Ludo: the table waiting for the named player's roll.
    static LudoGameController& Table() { return *LudoGameController::Instance; }
    int LudoSeat(const std::string& id) const {
        const auto& order = Table().SeatOrder();
        return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    }
    bool LudoAwaitsRollOf(const std::string& id) {
        return StepUntil([&] {
            return LudoGameController::Instance && Table().stage() == LudoGameController::Stage::WaitingForRoll &&
                   Table().State().currentPlayerIndex == LudoSeat(id);
        });
    }
    static PacketData MoveOf(const std::string& id, int seed, int from, int steps) {
        return PacketData().SetString(1, id).SetInt(2, seed).SetInt(3, from).SetInt(4, steps);
    }
    // The server has handled everything the opponent sent before (it answers a sender in order).
    void OpponentBarrier() {
        const std::size_t before = OpponentCount(ludo_wire::kState);
        OpponentSends(ludo_wire::kState, {});
        ASSERT_TRUE(StepUntil([&] { return OpponentCount(ludo_wire::kState) > before; }));
        StepFrames(20);  // and anything it sent the user has had time to land
    }
    // The Ludo table with the user to roll: an opponent's turn is passed with a roll no seed can use.
    void LudoUserToRoll() {
        ASSERT_TRUE(StepUntil([&] { return LudoGameController::Instance && Table().stage() == LudoGameController::Stage::WaitingForRoll; }));
        if (Table().IsMyTurn()) return;
        faces = {5, 3};
        OpponentSends(ludo_wire::kRoll, PacketData().SetInt(1, 0));
        ASSERT_TRUE(StepUntil([&] { return OpponentCount(ludo_wire::kRoll) == 1; }));
        OpponentSends(ludo_wire::kNextPlayer, PacketData().SetString(1, opponent->id));
        ASSERT_TRUE(LudoAwaitsRollOf(user->id));
    }
    void StepFrames(int n) {
        int left = n;
        StepUntil([&] { return --left < 0; }, n + 1);
    }

    bool ludo = false;
    std::deque<int> faces;
    std::mt19937 rng{7};
};

TEST_F(TableSession, WhotLinkBackWithinTheWindowCatchesUpAndPlayGoesOn) {
    Start("WHOT_Game");
    WhotUserToMove();
    UserPicks();
    ASSERT_TRUE(WhotTurnShown(opponent->id));
    const int them = Dealer().IndexOf(opponent->id);
    const Whot_Game::Whot_CardList theirHand = Dealer().HandOf(them);

    LoseLink();
    // The opponent plays on while the user is away; the user's table cannot see it.
    OpponentSends(whot::wire::kPick);
    ASSERT_TRUE(StepUntil([&] { return whot::Mover(OpponentLast(whot::wire::kState)) == user->id; }));
    StepSimSeconds(2);
    EXPECT_EQ(Dealer().HandOf(them), theirHand);
    EXPECT_EQ(ActiveScene(), "WHOT_Game");

    const std::size_t repliesBefore = Received(whot::wire::kState);
    LinkBack();
    ASSERT_TRUE(StepUntil([&] { return Received(whot::wire::kState) > repliesBefore; }));
    ASSERT_TRUE(WhotTurnShown(user->id));
    const PacketData truth = OpponentLast(whot::wire::kState);
    EXPECT_EQ(Dealer().HandOf(them), whot::HandOf(truth, opponent->id));
    EXPECT_EQ(Dealer().HandOf(Dealer().IndexOf(user->id)), whot::HandOf(truth, user->id));
    EXPECT_EQ(whot::Sorted(Dealer().table.marketCardList), whot::Sorted(whot::Cards(truth, 6)));

    // Play goes on from the state the table caught up with.
    UserPicks();
    EXPECT_EQ(whot::Mover(OpponentLast(whot::wire::kState)), opponent->id);
    EXPECT_EQ(whot::HandOf(OpponentLast(whot::wire::kState), user->id)->size(), whot::HandOf(truth, user->id)->size() + 1);
    EXPECT_TRUE(WhotTurnShown(opponent->id));
    EXPECT_FALSE(Rt().isExit);
}

TEST_F(TableSession, WhotIntentsTheOpponentForgesChangeNothingOnTheUsersTable) {
    Start("WHOT_Game");
    WhotUserToMove();
    auto play = [](const Whot_Game::Whot_CardInfo& card) { return PacketData().SetString(1, Whot_Game::CardText(card)); };
    const int mine = Dealer().IndexOf(user->id);
    const int them = Dealer().IndexOf(opponent->id);
    struct Forgery {
        const char* what;
        bool onUsersTurn;
        std::int32_t opCode;
        std::function<PacketData()> data;
    };
    const Forgery forgeries[] = {
        {"a pick out of turn", true, whot::wire::kPick, [] { return PacketData(); }},
        {"its own card out of turn", true, whot::wire::kPlay, [&] { return play(Dealer().HandOf(them).front()); }},
        {"a shape out of turn", true, whot::wire::kShape, [] { return PacketData().SetInt(1, 2); }},
        {"a card it does not hold", false, whot::wire::kPlay, [&] { return play(Dealer().HandOf(mine).front()); }},
        {"unreadable card text", false, whot::wire::kPlay, [] { return PacketData().SetString(1, "9-99"); }},
        {"a shape nobody awaits", false, whot::wire::kShape, [] { return PacketData().SetInt(1, 4); }},
    };
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.what);
        if (!f.onUsersTurn && Dealer().CurrentPlayerIndex() == mine) {
            UserPicks();
            ASSERT_TRUE(WhotTurnShown(opponent->id));
        }
        const Whot_Game::Whot_TableState before = Dealer().table;
        const std::size_t shown = Received(whot::wire::kState);
        const std::size_t answered = OpponentCount(whot::wire::kState);
        OpponentSends(f.opCode, f.data());
        // The forger alone hears back, with the table as it was.
        ASSERT_TRUE(StepUntil([&] { return OpponentCount(whot::wire::kState) > answered; }));
        StepFrames(20);
        EXPECT_EQ(Received(whot::wire::kState), shown);
        EXPECT_EQ(Dealer().table, before);
        EXPECT_EQ(whot::HandOf(OpponentLast(whot::wire::kState), opponent->id), before.seats[static_cast<std::size_t>(them)].playerCardList);
    }
}

TEST_F(TableSession, LudoLinkBackWithinTheWindowCatchesUpAndPlayGoesOn) {
    Start("LUDO_Game");
    LudoUserToRoll();
    // The user's roll no seed can use: the table passes the turn itself.
    faces = {4, 2};
    ASSERT_TRUE(Table().RollDice());
    ASSERT_TRUE(LudoAwaitsRollOf(opponent->id));

    LoseLink();
    faces = {6, 3};
    OpponentSends(ludo_wire::kRoll, PacketData().SetInt(1, 0));
    OpponentSends(ludo_wire::kMove, MoveOf(opponent->id, 0, -1, 6));
    OpponentSends(ludo_wire::kMove, MoveOf(opponent->id, 0, 0, 3));
    OpponentSends(ludo_wire::kNextPlayer, PacketData().SetString(1, opponent->id));
    ASSERT_TRUE(StepUntil([&] { return OpponentLast(ludo_wire::kNextPlayer).GetString(1) == user->id; }));
    StepSimSeconds(1);
    const int them = LudoSeat(opponent->id);
    EXPECT_EQ(Table().ShownPosition(them, 0), -1);  // the away table saw none of it

    LinkBack();
    ASSERT_TRUE(LudoAwaitsRollOf(user->id));
    EXPECT_EQ(Table().State().players[static_cast<std::size_t>(them)].seeds[0].currentPosition, 3);
    EXPECT_EQ(Table().ShownPosition(them, 0), 3);
    EXPECT_TRUE(Table().IsMyTurn());

    // And the user rolls on from there.
    faces = {5, 1};
    const std::size_t rolls = OpponentCount(ludo_wire::kRoll);
    ASSERT_TRUE(Table().RollDice());
    ASSERT_TRUE(StepUntil([&] { return OpponentCount(ludo_wire::kRoll) > rolls && Table().Faces() == std::pair{5, 1}; }));
    EXPECT_EQ(OpponentLast(ludo_wire::kRoll).GetString(1), user->id);
    EXPECT_FALSE(Rt().isExit);
}

TEST_F(TableSession, LudoRollsAndMovesTheOpponentForgesChangeNothingOnTheUsersTable) {
    Start("LUDO_Game");
    LudoUserToRoll();
    const int mine = Table().myIndex();
    const int them = LudoSeat(opponent->id);
    auto unchanged = [&](const char* when, LudoGameController::Stage stage) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Table().stage(), stage);
        EXPECT_EQ(Table().State().currentPlayerIndex, mine);
        for (int seat : {mine, them})
            for (int seed = 0; seed < 4; ++seed) EXPECT_EQ(Table().ShownPosition(seat, seed), -1);
    };
    const std::size_t rolls = Received(ludo_wire::kRoll);
    const std::size_t moves = Received(ludo_wire::kMove);
    const std::size_t turns = Received(ludo_wire::kNextPlayer);

    // Before the user's roll: a roll, a turn-over and moves, none of them the opponent's to send.
    faces = {6, 6};
    OpponentSends(ludo_wire::kRoll, PacketData().SetInt(1, 0));
    OpponentSends(ludo_wire::kRoll, PacketData().SetInt(1, 1));
    OpponentSends(ludo_wire::kNextPlayer, PacketData().SetString(1, user->id));
    OpponentSends(ludo_wire::kNextPlayer, PacketData().SetString(1, opponent->id));
    OpponentSends(ludo_wire::kMove, MoveOf(opponent->id, 0, -1, 6));
    OpponentSends(ludo_wire::kMove, MoveOf(user->id, 0, -1, 6));
    OpponentBarrier();
    EXPECT_EQ(Received(ludo_wire::kRoll), rolls);
    EXPECT_EQ(Received(ludo_wire::kMove), moves);
    EXPECT_EQ(Received(ludo_wire::kNextPlayer), turns);
    unchanged("before the roll", LudoGameController::Stage::WaitingForRoll);
    EXPECT_TRUE(faces.size() == 2) << "the forged rolls drew no dice";

    // The user rolls a six; the opponent tries to move the user's seed out, and its own.
    ASSERT_TRUE(Table().RollDice());
    ASSERT_TRUE(StepUntil([&] { return Table().stage() == LudoGameController::Stage::Offering; }));
    EXPECT_EQ(Received(ludo_wire::kRoll), rolls + 1);
    OpponentSends(ludo_wire::kMove, MoveOf(user->id, 0, -1, 6));
    OpponentSends(ludo_wire::kMove, MoveOf(opponent->id, 1, -1, 6));
    OpponentSends(ludo_wire::kNextPlayer, PacketData().SetString(1, user->id));
    OpponentBarrier();
    EXPECT_EQ(Received(ludo_wire::kMove), moves);
    EXPECT_EQ(Received(ludo_wire::kNextPlayer), turns);
    unchanged("after the roll", LudoGameController::Stage::Offering);
    EXPECT_TRUE(Table().IsLit(mine, 0));

    // The user's own move of the same seed is the one that goes through.
    ASSERT_TRUE(Table().TapSeed(0));
    ASSERT_TRUE(StepUntil([&] { return Table().ShownPosition(mine, 0) == 0; }));
    EXPECT_EQ(OpponentLast(ludo_wire::kMove), MoveOf(user->id, 0, -1, 6));
}

}  // namespace
}  // namespace session::testing
