// The "SNOOKER_Game" scene as players meet it: practice between two people on one device,
// played by strikes made through the screen (aiming by drags, the power slider, the hand over
// a cue ball in hand) to the result screen; the fouls and what follows them; the watcher's view
// of the server's verdicts; and what the racked table looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "app/Scenes.h"
#include "core/Global.h"
#include "games/snooker/rules/SnookerTable.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_GameRealTimeManager.h"
#include "protocol/SessionOpcodes.h"
#include "games/snooker/table/Snooker_GameViews.h"
#include "games/snooker/table/Snooker_Table.h"
#include "games/snooker/table/Snooker_TableView.h"
#include "match/main/GameTraits.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "tests/app/snooker/SnookerStrokes.h"
#include "tests/support/ShellFixture.h"

namespace SNOOKER {
namespace {

namespace harness = engine::ui::harness;
namespace ui = engine::ui;
using physics::scenarios::PoolTable;

using namespace snooker_strokes;

struct SnookerTable : ::testing::Test {
    std::unique_ptr<shell::testing::ShellFixture> fx;

    void Enter(bool online = false, int players = 2) {
        engine::Physics::Reset();
        fx = std::make_unique<shell::testing::ShellFixture>();
        app::AppConfig config;
        config.shell.serverPort = fx->server().Port();
        app::RegisterScenes(config);
        Global::UserId = "me";
        Global::UserName = "Ada";
        Global::IsMultiMode = online;
        Global::GameName = GAME_NAME::SNOOKER;
        Global::GameMode = GAME_MODE::NORMAL;
        Global::MaxPlayers = players;
        Global::BetPlace = 500;
        Global::PlayerIdList = online ? std::vector<std::string>{"me", "bo"} : std::vector<std::string>{};
        Global::PlayerNameList = online ? std::vector<std::string>{"Ada", "Bola"} : std::vector<std::string>{};
        if (match_main::Hooks().snookerOpening) match_main::Hooks().snookerOpening({"me", online ? "bo" : "BOT_OPPONENT", true});
        fx->Enter("SNOOKER_Game");
        fx->Step(2);
    }
    ~SnookerTable() override {
        fx.reset();
        engine::Physics::Reset();
        engine::Time::SetTimeScale(1);
    }
    static Snooker_GameManager& GM() { return Snooker_GameManager::Instance(); }
    static Snooker_CueController& Cue() { return *Snooker_CueController::Instance; }
    static PoolTable& Table() { return *Snooker_SpawnBallsScript::Instance->table; }
    std::string Bubble() {
        auto* clocks = Snooker_GameControllerScript::Instance.get();
        return clocks ? clocks->ShownText() : "";
    }
    // Waits until the bubble shows the text (messages queue six game seconds apart).
    bool BubbleShows(const std::string& text) {
        return fx->StepUntil([&] { return Bubble() == text; }, 60 * 20);
    }
    bool ReadyToShoot() {
        return fx->StepUntil([&] { return Cue().isServer && !Cue().ballsInMovement && Cue().cueVisible && !GM().stopTimer; }, 60 * 30);
    }

    void AimAt(float degrees) { EXPECT_TRUE(snooker_strokes::AimAt(degrees, Frames())); }
    void Strike(float pull) { ASSERT_TRUE(snooker_strokes::Strike(pull, Frames())); }
    bool PlaceCueBall(TablePoint target) { return snooker_strokes::PlaceCueBall(target, Frames()); }
    snooker_strokes::Frames Frames() {
        return [this](long long n) { fx->Step(n); };
    }
    bool ShotEnded() {
        return fx->StepUntil([&] { return !Cue().dataSent && !Cue().ballsInMovement; }, 60 * 60);
    }
    bool ResultShown() {
        for (const char* panel : {"Canvas_InGame/Layer_OverLayers/Panel_Win", "Canvas_InGame/Layer_OverLayers/Panel_Lose"}) {
            auto* o = harness::FindByPath(panel);
            if (o && o->activeInHierarchy()) return true;
        }
        return false;
    }
};

TEST_F(SnookerTable, APracticeGameIsPlayedByStrikesToTheResultScreen) {
    Enter();
    ASSERT_TRUE(Snooker_CueController::Instance);
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/IMG_PRIZE/TXT_Prize"), "Practice");
    EXPECT_TRUE(BubbleShows("You are breaking, good luck"));
    ASSERT_TRUE(ReadyToShoot());
    // The break: straight at the apex, full power.
    AimAt(0);
    Strike(600);
    EXPECT_TRUE(Cue().ballsInMovement);
    ASSERT_TRUE(ShotEnded());
    // Every later turn: with the cue ball in hand, line it up behind the 8 and pot it into a
    // corner (potting the 8 before clearing a group loses); without, nudge the 8 to pass the turn.
    for (int turn = 0; turn < 12 && !IsOver(GM().match); ++turn) {
        ASSERT_TRUE(ReadyToShoot()) << "turn " << turn;
        const std::optional<EightShot> plan = GM().hasCueInHand() ? PlanEightShot() : std::nullopt;
        if (plan) {
            EXPECT_TRUE(PlaceCueBall(plan->cue));
            EXPECT_NEAR(Ball(kCueBall).x, plan->cue.x, 0.02f);
            fx->harness().StepSeconds(0.6);
            AimAt(plan->angle);
            Strike(180);
        } else {
            const TablePoint cue = Ball(kCueBall), eight = Ball(kEightBall);
            AimAt(DegreesTo(cue, eight));
            Strike(40);
        }
        ASSERT_TRUE(ShotEnded());
    }
    ASSERT_TRUE(IsOver(GM().match));
    EXPECT_TRUE(Cue().bannerShown);
    EXPECT_TRUE(fx->StepUntil([&] { return ResultShown(); }, 60 * 20));
    EXPECT_TRUE(Snooker_GameViewManager_WinLose::Instance->IsExistResult);
}

// Balls dropped in one shot reach the tray one by one: 3.5 s after the pot, 2 s apart, each
// rolling to its place in order of arrival with its sound, which stops once it lies there.
TEST_F(SnookerTable, BallsPottedTogetherReachTheTrayOneByOneTwoSecondsApart) {
    Enter();
    const float potted = engine::Time::time();
    Table().TakeOff(11);
    Table().TakeOff(3);
    fx->Step(1);
    const Snooker_LockZPosition& first = *Snooker_SpawnBallsScript::Instance->balls[3];
    const Snooker_LockZPosition& second = *Snooker_SpawnBallsScript::Instance->balls[11];
    EXPECT_EQ(first.trayPlace, 0);
    EXPECT_EQ(second.trayPlace, 1);
    EXPECT_NEAR(first.trayAt - potted, 3.5f, 0.05f);
    EXPECT_NEAR(second.trayAt - first.trayAt, 2.0f, 1e-4f);
    // Game time (the table may run it faster than the wall clock).
    auto until = [&](float t) { ASSERT_TRUE(fx->StepUntil([&] { return engine::Time::time() >= t; }, 60 * 20)); };
    until(first.trayAt + 0.1f);
    EXPECT_TRUE(first.audioSources[3]->isPlaying());
    EXPECT_FALSE(first.ballMoved);
    EXPECT_FALSE(second.audioSources[3]->isPlaying());
    until(first.trayAt + 1.1f);
    EXPECT_TRUE(first.ballMoved);
    EXPECT_TRUE(first.audioDisabled);
    EXPECT_FALSE(first.audioSources[3]->isPlaying());
    EXPECT_FALSE(second.audioSources[3]->isPlaying());
    until(second.trayAt + 0.1f);
    EXPECT_TRUE(second.audioSources[3]->isPlaying());
    until(second.trayAt + 1.1f);
    EXPECT_TRUE(second.ballMoved);
    EXPECT_FALSE(second.audioSources[3]->isPlaying());
    // Drawn at their places, the first at the tray's lower end.
    auto renderer = engine::render::Renderer::CreateOffscreen(static_cast<int>(ui::Screen::width()),
                                                              static_cast<int>(ui::Screen::height()));
    renderer->RenderFrame();
    const auto frame = renderer->Capture();
    for (const auto& [place, ball] : {std::pair{0, 3}, std::pair{1, 11}}) {
        SCOPED_TRACE(ball);
        const TablePoint at = TrayPoint(place, 1);
        const ui::Vec2 p = Screen({at.x + 0.55f * PoolTable::kBallRadius, at.y + 0.3f * PoolTable::kBallRadius});
        const std::uint32_t c = frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
        const ui::Color want = BallColour(ball);
        EXPECT_NEAR(static_cast<int>(c >> 24), want.r * 255, 30);
        EXPECT_NEAR(static_cast<int>((c >> 16) & 0xff), want.g * 255, 30);
        EXPECT_NEAR(static_cast<int>((c >> 8) & 0xff), want.b * 255, 30);
    }
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/SnookerTray.png");
}

TEST_F(SnookerTable, FoulsShowTheirTextAndHandTheTurnOverWithTheBallInHand) {
    Enter();
    ASSERT_TRUE(ReadyToShoot());
    // A break too soft to reach the rack's cushions is invalid: the cue ball goes back to the
    // head spot and the other player places it. (Strikes wait until the bubble is free, so a
    // fault's text is not overwritten by the turn's own while both are held back.)
    fx->harness().StepSeconds(3.5);
    AimAt(0);
    Strike(10);
    ASSERT_TRUE(ShotEnded());
    EXPECT_TRUE(BubbleShows("Invalid Strike"));
    EXPECT_EQ(GM().offlinePlayerTurn(), 2);
    EXPECT_TRUE(GM().hasCueInHand());
    EXPECT_TRUE(Cue().ballHandVisible);
    EXPECT_TRUE(BubbleShows("Player 2 turn"));

    const struct {
        const char* name;
        TablePoint place;
        float angle;
        float pull;
        const char* text;
    } fouls[] = {
        {"a shot that meets no ball", {-4.0f, -2.5f}, 180, 30, "Cue ball didn't strike another ball"},
        {"the cue ball into a corner", {PoolTable::kLeft + 0.9f, PoolTable::kTop - 0.9f}, 135, 120, "You poted cue ball"},
    };
    int turn = 2;
    for (const auto& foul : fouls) {
        SCOPED_TRACE(foul.name);
        ASSERT_TRUE(ReadyToShoot());
        EXPECT_TRUE(PlaceCueBall(foul.place));
        // Six game seconds after the turn's message the bubble takes the next text at once.
        fx->harness().StepSeconds(3.2);
        AimAt(foul.angle);
        Strike(foul.pull);
        ASSERT_TRUE(ShotEnded());
        EXPECT_TRUE(BubbleShows(foul.text));
        turn = turn == 1 ? 2 : 1;
        EXPECT_TRUE(BubbleShows("Player " + std::to_string(turn) + " turn"));
        EXPECT_EQ(GM().offlinePlayerTurn(), turn);
        EXPECT_TRUE(GM().hasCueInHand());
        EXPECT_TRUE(Cue().ballHandVisible);
    }
    // The potted cue ball is back on the centre spot.
    EXPECT_NEAR(Ball(kCueBall).x, kCentreSpot.x, 0.4f);
    EXPECT_NEAR(Ball(kCueBall).y, kCentreSpot.y, 1e-3f);
}

TEST_F(SnookerTable, TheBallInHandGoesOnlyOnFreeClothInsideItsArea) {
    Enter();
    ASSERT_TRUE(ReadyToShoot());
    // Before the break the cue ball stays behind the head string however far it is dragged.
    EXPECT_TRUE(PlaceCueBall({3.0f, -2.5f}));
    EXPECT_NEAR(Ball(kCueBall).x, kHeadArea.maxX, 1e-4f);
    EXPECT_NEAR(Ball(kCueBall).y, -2.5f, 0.02f);
    // Dragged onto a ball, it follows only as far as free cloth goes.
    Table().PlaceBall(5, -4.2f, 0.5f);
    EXPECT_TRUE(PlaceCueBall({-4.2f, 0.45f}));
    const TablePoint placed = Ball(kCueBall), five = Ball(5);
    EXPECT_GE(std::hypot(placed.x - five.x, placed.y - five.y), kCueClearance);
    EXPECT_LT(std::hypot(placed.x - five.x, placed.y - five.y), 1.0f);
    EXPECT_TRUE(PlaceCueBall({-4.6f, -2.0f}));
    EXPECT_NEAR(Ball(kCueBall).x, -4.6f, 0.02f);
}

TEST_F(SnookerTable, PowerComesFromTheSliderAndSpinStaysOnItsCircle) {
    Enter();
    ASSERT_TRUE(ReadyToShoot());
    // Pushed up, the slider gives no shot and springs back.
    Strike(-100);
    EXPECT_FALSE(Cue().ballsInMovement);
    EXPECT_EQ(Cue().steps, 0);
    // The spin knob dragged far out stays on its circle; the impulse's point moves with it.
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/BTN_Spin"));
    fx->Step(1);
    EXPECT_TRUE(Cue().spinShowed);
    ASSERT_TRUE(harness::Drag("Canvas_GamePlay/Panel_Spin/cueSpinBallBig", {900, 0}, 6));
    fx->Step(1);
    EXPECT_FALSE(Cue().spinShowed);
    const aim::Vec2 knob = Snooker_SpinController::Instance->knob;
    EXPECT_NEAR(std::hypot(knob.x, knob.y), aim::kSpinRadius, 1e-3f);
    EXPECT_NEAR(Cue().trickShotAdd.y, -aim::kSpinRadius / 20, 1e-3f);
    // Pulled beyond its end, the slider strikes at full power.
    AimAt(0);
    Strike(900);
    EXPECT_EQ(Cue().steps, 50);
    EXPECT_TRUE(Cue().ballsInMovement);
}

TEST_F(SnookerTable, TheWatcherShowsTheServersVerdictsAndTheEightNeedsACalledPocket) {
    Enter(true);
    // Online the table waits for the server's start, which carries the breaker and the rack.
    wire::Start start;
    start.breaker = "bo";
    for (int n = 0; n < kBallCount; ++n) start.balls[static_cast<std::size_t>(n)] = {Ball(n).x, Ball(n).y, kBallPlaneZ};
    auto receive = [&](std::int32_t opCode, const protocol::PacketData& data) {
        backend::RtPacket packet;
        packet.opCode = opCode;
        packet.sender = 0;
        packet.data = data;
        Snooker_GameRealTimeManager::Instance->ReceiveRTPacket(packet);
        fx->Step(1);
    };
    receive(protocol::opcode::kStartGame, wire::WriteStart(start));
    fx->Step(2);
    EXPECT_TRUE(GM().gameStarted);
    EXPECT_FALSE(Cue().isServer);
    // A stream with numbers that are not finite is not replayed.
    receive(wire::kShotImpulse, wire::WriteShotImpulse({{1, 0, 0}, {Ball(kCueBall).x, Ball(kCueBall).y, kBallPlaneZ}}));
    wire::Snapshot poisoned;
    for (int n = 0; n < kBallCount; ++n)
        poisoned.balls.push_back({{std::nanf(""), 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}, {}});
    for (int i = 0; i < 25; ++i) receive(wire::kSnapshot, wire::WriteSnapshot(poisoned));
    EXPECT_FALSE(Cue().ballsInMovement);
    EXPECT_TRUE(std::isfinite(Ball(kCueBall).x));
    // The opponent's break fouled: the text names the opponent here, and the turn is this
    // device's with the cue ball in hand.
    wire::Table table;
    table.balls = start.balls;
    table.playerToShoot = "me";
    table.cueInHand = true;
    table.ballsStriked = true;
    table.shooter = "bo";
    table.faultMessage = "You failed to hit solid ball";
    table.steps = 0;
    receive(wire::kTable, wire::WriteTable(table));
    EXPECT_TRUE(BubbleShows("Bola failed to hit solid ball"));
    EXPECT_TRUE(Cue().isServer);
    EXPECT_TRUE(Cue().ballHandVisible);

    // This device owns the solids and has potted them all: the 8 waits for a called pocket.
    int called = 0;
    Cue().send.CallPocket = [&](int index) { called = index + 1; };
    table.shooter = "me";
    table.faultMessage = "";
    table.solidsOwner = "me";
    table.potedBalls = {1, 2, 3, 4, 5, 6, 7};
    for (int n = 1; n <= 7; ++n) table.balls[static_cast<std::size_t>(n)] = {-8, 0, 5};
    receive(wire::kTable, wire::WriteTable(table));
    fx->Step(2);
    EXPECT_TRUE(PocketCallDue(GM().match));
    EXPECT_FALSE(GM().calledPocket());
    EXPECT_TRUE(BubbleShows("Call Pocket"));
    fx->harness().StepSeconds(1);
    EXPECT_FALSE(Cue().cueVisible);
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/BTN_Pocket3"));
    fx->harness().StepSeconds(1);
    EXPECT_EQ(called, 3);
    EXPECT_TRUE(GM().calledPocket());
    EXPECT_EQ(GM().match.calledPocketID, 3);
    EXPECT_TRUE(Cue().cueVisible);
}

TEST_F(SnookerTable, AStrikeTheServerRefusesLeavesItsTableAndTheTurnToShootAgain) {
    Enter(true);
    wire::Start start;
    start.breaker = "me";
    for (int n = 0; n < kBallCount; ++n) start.balls[static_cast<std::size_t>(n)] = {Ball(n).x, Ball(n).y, kBallPlaneZ};
    Cue().R_Start(start);
    Cue().StartGame();
    if (Snooker_GameViewManager::Instance) Snooker_GameViewManager::Instance->Hide_Loading();
    ASSERT_TRUE(ReadyToShoot());
    Strike(900);
    fx->Step(5);
    ASSERT_TRUE(Cue().ballsInMovement);
    wire::Table refused;
    refused.balls = start.balls;
    refused.playerToShoot = "me";
    refused.cueInHand = true;
    refused.refused = "power out of range";
    Cue().R_Table(refused);
    EXPECT_FALSE(Cue().ballsInMovement);
    EXPECT_NEAR(Ball(kCueBall).x, start.balls[0].x, 1e-5f);
    EXPECT_NEAR(Ball(3).x, start.balls[3].x, 1e-5f);
    EXPECT_TRUE(ReadyToShoot());
    EXPECT_TRUE(Cue().ballHandVisible);
}

TEST_F(SnookerTable, ACupGamesChessClockRunsOnlyInTheOwnTurnAndIsSentInWholeSeconds) {
    Enter(true, 8);
    std::vector<int> sent;
    Snooker_GameControllerScript::Instance->sendTotalClock = [&](int seconds) { sent.push_back(seconds); };
    wire::Start start;
    start.breaker = "me";
    for (int n = 0; n < kBallCount; ++n) start.balls[static_cast<std::size_t>(n)] = {Ball(n).x, Ball(n).y, kBallPlaneZ};
    Cue().R_Start(start);
    Cue().StartGame();
    fx->Step(1);
    // The first frame of the user's turn shows 02:59 and sends 179, never 03:00.
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/AvatarClock1/TXT_PlayingTime"), "02:59");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 179);
    fx->harness().StepSeconds(10);
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/AvatarClock1/TXT_PlayingTime"), "02:49");
    EXPECT_EQ(sent.back(), 169);
    EXPECT_EQ(sent.size(), 11u);
}

TEST_F(SnookerTable, AnUnheardOpponentGetsACountdownThatEndsWhenTheyAreBackOrGone) {
    Enter(true);
    auto receive = [&](std::int32_t opCode, const protocol::PacketData& data) {
        Snooker_GameRealTimeManager::Instance->ReceiveRTPacket({opCode, 0, data});
    };
    wire::Start start;
    start.breaker = "me";
    for (int n = 0; n < kBallCount; ++n) start.balls[static_cast<std::size_t>(n)] = {Ball(n).x, Ball(n).y, kBallPlaneZ};
    receive(protocol::opcode::kStartGame, wire::WriteStart(start));
    ASSERT_TRUE(BubbleShows("You are breaking, good luck"));
    // The server echoes who it hears; the wall clock moves only when told.
    auto heard = [&](std::vector<std::string> ids) {
        fx->harness().clock().Advance(1000);
        for (const std::string& id : ids) receive(protocol::opcode::kOnlineStatus, protocol::PacketData().SetString(3, id));
        fx->harness().StepSeconds(0.6);
    };
    auto silentOpponent = [&] {
        for (int i = 0; i < 3; ++i) heard({"me"});
    };
    silentOpponent();
    EXPECT_FALSE(GM().opponentActive);
    EXPECT_TRUE(BubbleShows("Waiting for your opponent"));
    // One down every two game seconds (one real second at the table's time scale), and the
    // text stays up past the usual five seconds of a message.
    EXPECT_TRUE(BubbleShows("Waiting for your opponent 44"));
    fx->harness().StepSeconds(1);
    EXPECT_EQ(Bubble(), "Waiting for your opponent 43");
    fx->harness().StepSeconds(4);
    EXPECT_EQ(Bubble(), "Waiting for your opponent 39");

    // Heard again: the count stops and the bubble goes.
    heard({"me", "bo"});
    EXPECT_TRUE(GM().opponentActive);
    EXPECT_TRUE(fx->StepUntil([&] { return Bubble().empty(); }, 60 * 3));

    // Silent again, then gone from the match by the server's state reply: the count starts
    // afresh and stops where it was.
    silentOpponent();
    EXPECT_TRUE(BubbleShows("Waiting for your opponent 44"));
    wire::StateReply state;
    state.playersInMatch = {"me"};
    receive(wire::kState, wire::WriteState(state));
    EXPECT_TRUE(GM().opponentDisconnected);
    const std::string last = Bubble();
    bool countedOn = false;
    EXPECT_TRUE(fx->StepUntil(
        [&] {
            countedOn |= !Bubble().empty() && Bubble() != last;
            return Bubble().empty();
        },
        60 * 3));
    EXPECT_FALSE(countedOn);
}

TEST_F(SnookerTable, BallsSoundOnContactAsLoudAsTheyMeetAndTheBreakIsHeard) {
    Enter();
    ASSERT_TRUE(ReadyToShoot());
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    auto body = [&](const std::string& tag) -> physics::Body* {
        for (physics::Body* b : Table().GetWorld().Bodies())
            if (b->Tag() == tag) return b;
        return nullptr;
    };
    auto stopAll = [&] {
        for (Snooker_LockZPosition* ball : spawn.balls)
            for (auto* source : ball->audioSources) source->Stop();
    };
    enum Sound { kNone = -1, kBallOnBall, kPocket, kCushion };
    using physics::EventKind;
    const struct {
        const char* name;
        const char* other;
        EventKind kind;
        physics::Vec3 velocity, otherVelocity;
        int sound;
        float volume;
    } contacts[] = {
        {"a cushion, by the ball's own speed", "bumper", EventKind::CollisionEnter, {4, -2, 0}, {}, kCushion, 0.75f},
        {"a cushion hit hard, at most full", "bumper", EventKind::CollisionEnter, {9, 0, 0}, {}, kCushion, 1.0f},
        {"another ball, by the slower of the two", "Ball5", EventKind::CollisionEnter, {2, 1, 0}, {-0.5f, 0, 0}, kBallOnBall, 0.05f},
        {"a pocket", "Pot2", EventKind::TriggerEnter, {1, 1, 0}, {}, kPocket, 1.0f},
        {"the outer wall", "wall", EventKind::CollisionEnter, {4, 0, 0}, {}, kNone, 0},
        {"leaving a cushion", "bumper", EventKind::CollisionExit, {4, 0, 0}, {}, kNone, 0},
    };
    for (const auto& c : contacts) {
        SCOPED_TRACE(c.name);
        stopAll();
        physics::Body& self = Table().Ball(3);
        physics::Body* other = body(c.other);
        ASSERT_NE(other, nullptr);
        self.SetLinearVelocity(c.velocity);
        if (other->Tag() == "Ball5") other->SetLinearVelocity(c.otherVelocity);
        spawn.OnContact({c.kind, &self, other, {}, {}});
        self.SetLinearVelocity({});
        other->SetLinearVelocity({});
        const auto& sources = spawn.balls[3]->audioSources;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(sources[static_cast<std::size_t>(k)]->isPlaying(), k == c.sound) << k;
        if (c.sound != kNone) {
            EXPECT_NEAR(sources[static_cast<std::size_t>(c.sound)]->volume, c.volume, 1e-5f);
        }
        EXPECT_FALSE(spawn.balls[5]->audioSources[kBallOnBall]->isPlaying());
    }

    // A real break: the cue's strike, the cue ball meeting the rack, balls on the cushions.
    stopAll();
    AimAt(0);
    Strike(600);
    EXPECT_TRUE(Cue().audioSources.back()->isPlaying());
    EXPECT_GT(Cue().audioSources.back()->volume, 0.5f);
    bool cueBallMet = false, cushion = false;
    ASSERT_TRUE(fx->StepUntil(
        [&] {
            cueBallMet |= spawn.balls[kCueBall]->audioSources[kBallOnBall]->isPlaying();
            for (Snooker_LockZPosition* ball : spawn.balls) cushion |= ball->audioSources[kCushion]->isPlaying();
            return !Cue().dataSent && !Cue().ballsInMovement;
        },
        60 * 60));
    EXPECT_TRUE(cueBallMet);
    EXPECT_TRUE(cushion);
}

// When the groups are decided the group message pops up over the table with the group of the
// player to move (in practice), then fades away; online it names the user's own group.
TEST_F(SnookerTable, TheGroupMessageShowsTheGroupOfThePlayerToMoveThenFades) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        Enter(online);
        Snooker_PotedBallsGUIController& rack = *Snooker_PotedBallsGUIController::Instance;
        const std::string message = "Canvas_GamePlay/BallsMessage";
        auto shown = [&] {
            const engine::GameObject* o = harness::FindByPath(message);
            return o && o->activeInHierarchy();
        };
        EXPECT_FALSE(shown());
        const bool playerToMoveHasSolids = (GM().offlinePlayerTurn() == 1) == GM().offlinePlayer1OwnSolid();
        rack.showPotedBalls(online);  // online: the user owns the solids
        fx->Step(2);
        EXPECT_TRUE(shown());
        const bool solids = online || playerToMoveHasSolids;
        EXPECT_EQ(harness::TextOf(message + "/TXT_Group"), solids ? "SOLIDS  1 - 7" : "STRIPES  9 - 15");
        fx->harness().StepSeconds(0.5);
        if (!online) {
            // Drawn over the cloth: dark at its ends, the letters centred.
            auto renderer = engine::render::Renderer::CreateOffscreen(static_cast<int>(ui::Screen::width()),
                                                                      static_cast<int>(ui::Screen::height()));
            renderer->RenderFrame();
            if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/SnookerGroups.png");
            const auto frame = renderer->Capture();
            const ui::Vec2 edge = harness::CenterOf(*harness::FindByPath(message)) + ui::Vec2{-300, 0};
            const std::uint32_t c = frame.At(static_cast<int>(edge.x), static_cast<int>(edge.y));
            EXPECT_LT(static_cast<int>((c >> 16) & 0xff), 40) << "no cloth green through the panel at " << edge.x << "," << edge.y << " " << std::hex << c;
        }
        fx->harness().StepSeconds(2.5);
        EXPECT_FALSE(shown());
    }
}

TEST_F(SnookerTable, ThePowerPanelSlidesAwayForTheShotAndPottedIconsShrinkBeforeTheGapCloses) {
    Enter();
    ASSERT_TRUE(ReadyToShoot());
    auto panelX = [] { return harness::FindByPath("Canvas_GamePlay/Panel_Power")->GetComponent<ui::RectTransform>()->anchoredPosition.x; };
    EXPECT_FLOAT_EQ(panelX(), 30);
    AimAt(0);
    Strike(600);
    fx->harness().StepSeconds(0.5);
    EXPECT_FLOAT_EQ(panelX(), -120);
    ASSERT_TRUE(ShotEnded());
    ASSERT_TRUE(ReadyToShoot());
    EXPECT_FLOAT_EQ(panelX(), 30);

    // The user owns the solids; balls 2 and 5 drop in the same shot. Each icon shrinks away
    // and then closes its own gap, so the others end as if both had gone before the rack.
    Snooker_PotedBallsGUIController& rack = *Snooker_PotedBallsGUIController::Instance;
    rack.showPotedBalls(true);
    rack.hidePotedBall(4);
    rack.hidePotedBall(1);
    fx->Step(2);
    const auto& icons = *rack.balls;
    EXPECT_TRUE(icons[1].shown);
    EXPECT_GT(icons[1].scale, 0);
    EXPECT_LT(icons[1].scale, 1);
    EXPECT_FLOAT_EQ(icons[0].x, -5);
    fx->harness().StepSeconds(0.5);
    EXPECT_FALSE(icons[1].shown);
    EXPECT_FALSE(icons[4].shown);
    const int left[] = {0, 2, 3, 5, 6};
    const float at[] = {-4, -3.5f, -3, -2.5f, -2};
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(icons[static_cast<std::size_t>(left[k])].x, at[k]) << "icon " << left[k];
}

TEST_F(SnookerTable, TheRackedTableShowsAllBallsTheCueAndTheHud) {
    Enter();
    ASSERT_TRUE(ReadyToShoot());
    auto renderer = engine::render::Renderer::CreateOffscreen(static_cast<int>(ui::Screen::width()),
                                                              static_cast<int>(ui::Screen::height()));
    renderer->RenderFrame();
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/SnookerTable.png");
    const auto frame = renderer->Capture();
    auto rgb = [&](ui::Vec2 p) {
        const std::uint32_t c = frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
        return std::array<int, 3>{static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xff), static_cast<int>((c >> 8) & 0xff)};
    };
    // Every ball in its own colour (beside its number spot), the cue ball white.
    for (int n = 0; n < kBallCount; ++n) {
        SCOPED_TRACE(n);
        const TablePoint b = Ball(n);
        const auto got = rgb(Screen({b.x + 0.55f * PoolTable::kBallRadius, b.y + 0.3f * PoolTable::kBallRadius}));
        const ui::Color want = BallColour(n);
        EXPECT_NEAR(got[0], want.r * 255, 30);
        EXPECT_NEAR(got[1], want.g * 255, 30);
        EXPECT_NEAR(got[2], want.b * 255, 30);
    }
    // The cue behind the cue ball, along the aim.
    const TablePoint cue = Ball(kCueBall);
    const auto wood = rgb(Screen({cue.x - 1.5f, cue.y}));
    EXPECT_GT(wood[0], 150);
    EXPECT_GT(wood[0], wood[2] + 60);
    // The top bar with the prize box.
    const auto prize = rgb(harness::CenterOf(*harness::FindByPath("Canvas_GamePlay/Panel_Top/IMG_PRIZE")) + ui::Vec2{130, 0});
    EXPECT_GT(prize[0], 200);
    EXPECT_GT(prize[1], 150);
    EXPECT_LT(prize[2], 60);
}

}  // namespace
}  // namespace SNOOKER
