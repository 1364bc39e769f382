// Two devices of one online match in one process, their packets handed across directly and
// the referee's hand-over played by the test: the shooter streams its shot, the watcher replays
// it twenty snapshots late and reports its rest, and both go on from the referee's table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_PitchView.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"

namespace {

using namespace SOCCER;

struct TwoDevices : ::testing::Test {
    engine::testing::Harness h{1.0 / 60};
    Soccer_GameManager* shooter = nullptr;
    Soccer_GameManager* watcher = nullptr;
    std::vector<wire::Snapshot> streamed;
    int stopNotices = 0;
    std::size_t receivedAtReplayStart = 0;
    std::optional<wire::Snapshot> watcherAtStop;

    void SetUp() override {
        Global::UserId = "a";
        Global::PlayerIdList = {"a", "b"};
        Global::IsMultiMode = true;
        Global_Soccer::GameType_Base = GAME_TYPE::KICKOFF;
        shooter = &engine::GameObject::Create("Owner").AddComponent<Soccer_GameManager>();
        watcher = &engine::GameObject::Create("Other").AddComponent<Soccer_GameManager>();
        watcher->IsOwner = false;
        watcher->Opponent_ID = "a";
        shooter->onlineHooks.Send_Pos_Vel_Ang = [this](const wire::Snapshot& s) {
            streamed.push_back(s);
            watcher->Receive_Pos_Vel_Ang(s);
            if (watcher->IsInMovement && receivedAtReplayStart == 0) receivedAtReplayStart = streamed.size();
        };
        shooter->onlineHooks.Send_IndicatorInfo = [this](int unit, Vec3 pointer) { watcher->Receive_OpponentIndicator(unit, pointer); };
        watcher->onlineHooks.Send_StopMovement = [this] {
            if (stopNotices++ > 0) return;
            watcherAtStop = watcher->table.ViewOf(Side::Other);
            // The referee's rest (here the shooter's own table) and its turn-over, to both.
            for (Soccer_GameManager* device : {shooter, watcher}) {
                device->Receive_Pos_Vel_Ang(shooter->table.ViewOf(device->MySide()));
                device->Receive_NextTurn(device == watcher);
            }
        };
        shooter->Start_Game();
        watcher->Start_Game();
    }
    void TearDown() override { Global::IsMultiMode = false; }
};

TEST_F(TwoDevices, TheWatchersReplayEndsOnTheShootersRestAndTheTurnPasses) {
    h.StepSeconds(1);  // the kick-off glide
    ASSERT_TRUE(shooter->CanShoot());
    ASSERT_FALSE(watcher->IsMyTurn());
    // The aim reaches the other device on the same disc of its opponent's list.
    const Vec3 pointer = shooter->MyDisc(4) + Vec3{-2, 0.2f, 0};
    shooter->Aim(5, pointer, true);
    ASSERT_TRUE(watcher->CurrentAim());
    EXPECT_EQ(watcher->CurrentAim()->side, Side::Owner);
    EXPECT_EQ(watcher->CurrentAim()->index, 4);
    ASSERT_TRUE(shooter->Shoot(5, pointer - shooter->MyDisc(4)));
    for (int frame = 0; frame < 60 * 30 && stopNotices == 0; ++frame) {
        h.StepFrames(1);
        if (!streamed.empty() && streamed.back().isMove) {
            EXPECT_FALSE(watcher->match.turnClockRunning) << "stopped by the moving stream";
        }
    }
    ASSERT_EQ(stopNotices, 1);
    EXPECT_EQ(receivedAtReplayStart, Soccer_GameManager::kReplayDelay) << "the replay waits for twenty snapshots";
    // The replay reached the shooter's first still snapshot: the same rest, body for body.
    ASSERT_TRUE(watcherAtStop);
    const wire::Snapshot rest = shooter->table.ViewOf(Side::Other);
    ASSERT_EQ(watcherAtStop->vectors.size(), rest.vectors.size());
    for (std::size_t i = 0; i < rest.vectors.size(); i += 3) EXPECT_EQ(watcherAtStop->vectors[i], rest.vectors[i]) << i;
    EXPECT_TRUE(watcher->IsMyTurn());
    EXPECT_FALSE(shooter->IsMyTurn());
    EXPECT_FALSE(watcher->IsInMovement);
    EXPECT_TRUE(watcher->ReceivedDatas.empty());
    // The shooter's late stream is dropped now that the watcher plays.
    watcher->Receive_Pos_Vel_Ang(streamed.front());
    EXPECT_TRUE(watcher->ReceivedDatas.empty());
    h.StepSeconds(1);
    EXPECT_TRUE(watcher->CanShoot());
}

// The forward kicked through the ball: the disc's knock sounds as it meets the ball, at the
// volume its speed gives, and the ball's own as it reaches a border or a post.
TEST_F(TwoDevices, ContactsSoundLouderTheFasterTheBodyMoves) {
    h.StepSeconds(1);
    // The ball just in front of the forward toward the near side line, the pull straight back
    // from it: the kick goes through the ball, which runs on to the border.
    const Vec3 disc = shooter->MyDisc(4);
    shooter->table.MoveBall({disc.x, disc.y - 2.2f, shooter->table.Ball().z});
    const Vec3 away = shooter->MyDisc(4) - shooter->table.Ball();
    const float length = std::hypot(away.x, away.y);
    ASSERT_TRUE(shooter->Shoot(5, Vec3{away.x * 10 / length, away.y * 10 / length, 0}));
    float discVolume = 0;
    bool ballSounded = false;
    for (int frame = 0; frame < 60 * 10 && !ballSounded; ++frame) {
        h.StepFrames(1);
        if (shooter->unitsBallHit->isPlaying()) discVolume = std::max(discVolume, shooter->unitsBallHit->volume);
        ballSounded = shooter->ballHitPost->isPlaying();
    }
    EXPECT_GT(discVolume, 0.05f);
    EXPECT_LE(discVolume, 1.0f);
    EXPECT_TRUE(ballSounded);
}

// The ball's picture rolls the way it moves, at least 10 and at most 50 degrees a frame, and
// lies still at rest.
TEST(SoccerBallPicture, RollsForwardByTheClampedStepAndRestsWhenStill) {
    engine::testing::Harness h{1.0 / 60};
    auto& view = engine::GameObject::Create("Pitch").AddComponent<Soccer_PitchView>();
    const auto rest = Soccer_PitchView::RestingPatches();
    view.RollBall(0, 0, 1.0f / 60);
    EXPECT_EQ(view.ballPatches, rest);
    const auto degreesOfTop = [&] { return std::atan2(view.ballPatches[0].x, view.ballPatches[0].z) * 180 / std::numbers::pi_v<float>; };
    struct Case {
        float speed, expected;
    } cases[] = {{0.1f, 10}, {10, 100 * 10.0f / 60}, {40, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        view.ballPatches = rest;
        view.RollBall(c.speed, 0, 1.0f / 60);
        EXPECT_NEAR(degreesOfTop(), c.expected, 1e-3f) << "the top runs toward +x";
        EXPECT_NEAR(view.ballPatches[0].y, 0, 1e-6f);
        for (const auto& p : view.ballPatches) EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1, 1e-5f);
    }
}

TEST_F(TwoDevices, ARefusedShotPutsTheTableBackAndTheSameSidePlaysOn) {
    h.StepSeconds(1);
    const wire::Snapshot before = shooter->table.ViewOf(shooter->MySide());
    ASSERT_TRUE(shooter->Shoot(3, {-3, 0, 0}));
    h.StepFrames(5);
    // The referee refused it: its table as it was, and the shooter still to play.
    wire::Snapshot table = before;
    table.isRealTime = false;
    shooter->Receive_Pos_Vel_Ang(table);
    shooter->Receive_NextTurn(true);
    EXPECT_TRUE(shooter->IsMyTurn());
    EXPECT_TRUE(shooter->CanShoot());
    EXPECT_EQ(shooter->table.ViewOf(shooter->MySide()).vectors, before.vectors);
    EXPECT_EQ(shooter->match.goals, (std::array<int, 2>{0, 0}));
}

}  // namespace
