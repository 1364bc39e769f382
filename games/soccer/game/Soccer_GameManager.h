#pragma once

// The Soccer match at the table: the two teams and the ball on the shared pitch, whose turn it
// is and when a shot may be taken, the turn and match clocks, goals judged when everything has
// come to rest, kick-offs, the drawn game's shoot-out in the same scene, and the end. The
// rules module decides; this component times the rules' steps, moves the bodies and tells the
// views. In practice the turn ends here when the pitch rests; online every turn ends on the
// server's rest snapshot and turn-over, so both devices go on from the referee's table.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "games/soccer/rules/SoccerChance.h"
#include "games/soccer/rules/SoccerIntents.h"
#include "games/soccer/rules/SoccerMatch.h"
#include "games/soccer/table/SoccerTable.h"
#include "games/soccer/wire/SoccerWire.h"
#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace SOCCER {

class Soccer_GameManager : public engine::Component {
public:
    static inline engine::Ref<Soccer_GameManager> _instance;

    // Banners of Show_GameStatus.
    enum Banner : int { kKickOffStarts = 0, kShootOutStarts = 1, kTimeUp = 2, kGoalNotCounted = 3, kGoal = 4 };
    // The replay buffer holds this many snapshots before the watcher replays them.
    static constexpr std::size_t kReplayDelay = 20;
    // A snapshot goes out (and one is replayed) every this many physics steps.
    static constexpr int kStepsPerSnapshot = 16;

    // What the scene's views and the real-time client do for the match; the scene wires them.
    struct Views {
        std::function<void(int my, int opponent)> SetScore;
        // The turn-clock fill of the user's and the other badge, 0 to 1.
        std::function<void(float my, float opponent)> SetTurnBars;
        std::function<void(const std::string& clock)> SetClock;
        std::function<void(int banner)> Show_GameStatus;
        std::function<void(const std::string& clip)> PlaySfx;
        std::function<void()> Hide_Loading;
        // The penalty panel: prepared at the shoot-out's start, and at the start of every kick.
        std::function<void()> Penalty_Format;
        std::function<void()> Penalty_SetTurn;
        std::function<void()> Penalty_KeeperPlaced;
        // The end of a match with a winner: online the claim, in practice the result panel.
        std::function<void(bool isMine)> Send_GameFinish;
    };
    // What an online match sends; unset in practice.
    struct Online {
        std::function<void(int unitIndex, Vec3 pointer)> Send_IndicatorInfo;
        std::function<void(const wire::Snapshot& snapshot)> Send_Pos_Vel_Ang;
        std::function<void()> Send_StopMovement;
        std::function<void(float y)> Send_GoalKeeperPos;
        // The user gives up a turn whose clock ran out; the server hands it over.
        std::function<void()> Send_NextTurn;
    };

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Start_Game();

    // A human shot with the pull (pointer marker minus disc) of the own disc `unitIndex`
    // (1-based); false when it is no shot (too short a pull, or not now).
    bool Shoot(int unitIndex, Vec3 pull);
    // The aim the user is drawing (or, online, the other player's), for the views.
    void Aim(int unitIndex, Vec3 pointer, bool own);
    void ClearAim() { aim_.reset(); }
    // The user's keeper follows the pointer along y in the keeper phase of the other side's kick.
    void DragKeeper(float y);
    void Set_GoalKeeperPos();
    void Get_GoalKeeperPos(float y);

    // Online packets, from the real-time client.
    void Receive_Pos_Vel_Ang(const wire::Snapshot& snapshot);
    void Receive_NextTurn(bool receiverPlays);
    void Receive_Formation(GAME_FORMATION formation);
    void Receive_OpponentIndicator(int unitIndex, Vec3 pointer);
    // Sets both sides' kick-off formations before the start (from the start packet).
    void SetFormations(GAME_FORMATION own, GAME_FORMATION opponent);

    // --- State read by the other parts ---------------------------------------------------
    Side MySide() const { return IsOwner ? Side::Owner : Side::Other; }
    Side OpponentSide() const { return Opposite(MySide()); }
    bool IsMyTurn() const { return match.turn == MySide(); }
    // The side to play may shoot now.
    bool CanShoot() const;
    // This client's side is the keeper placing its disc in a penalty kick.
    bool IsKeeping() const;
    bool IsGoalKeeperTimer() const { return match.stage == Stage::KeeperPlacing; }
    bool DidShoot() const { return match.stage == Stage::InFlight; }
    int MyGoals() const { return Goals(match, MySide()); }
    int OpponentGoals() const { return Goals(match, OpponentSide()); }
    int TeamCount() const { return TeamSize(match); }
    Vec3 MyDisc(int index) const { return table.Disc(MySide(), index); }
    struct AimPicture {
        Side side;
        int index;  // 0-based in that side's list
        Vec3 pointer;
    };
    const std::optional<AimPicture>& CurrentAim() const { return aim_; }
    std::string ClockText() const;

    bool gameStarted = false;
    bool gamePaused = false;
    bool gameFinished = false;
    bool IsOwner = true;
    std::string Opponent_ID;
    GAME_FORMATION Formation_Opponent = GAME_FORMATION::FORMATION_122;
    bool GoalHappened = false;
    bool IsInMovement = false;  // the shooter streams, or the watcher replays
    bool online = false;
    Views views;
    Online onlineHooks;
    MatchState match;
    SoccerTable table;
    // The knock of a disc meeting something, and the ball's against a post or a border.
    engine::audio::AudioSource* unitsBallHit = nullptr;
    engine::audio::AudioSource* ballHitPost = nullptr;
    // Where the random draws come from (the computer and the free places); tests seed it.
    std::unique_ptr<Chance> chance;
    // The replay buffer: streamed snapshots not yet replayed.
    std::deque<wire::Snapshot> ReceivedDatas;

private:
    void FormTeams();
    void Format_Ball_Players(bool glide);
    // The turn ended with the ball where it lies.
    void EndTurnHere(int discsInGoals);
    void AfterTurn(const TurnEnd& end);
    engine::Routine ManagePostGoal(TurnEnd end);
    engine::Routine ComputerShot();
    void ComputerKeeper();
    void Finish();
    void StartShootOut();
    void HandleClocks(float realSeconds);
    void ShowBars();
    void OnPhysicsStep();
    void PlaySfx(const char* clip);
    // A disc meeting the ball, a disc or a border, and the ball meeting a post or a border,
    // sound louder the faster the body was going.
    void OnContact(const physics::ContactEvent& e);


    std::optional<AimPicture> aim_;
    bool computerThinking_ = false;
    int a_ = 1, b_ = 1;
    int stepHook_ = -1;
    // Discs the other device's replay left in the goals before the referee's rest replaced them.
    int pendingDiscsInGoals_ = 0;
    engine::RoutineHandle routine_postgoal;
};

// "02:59": whole minutes and seconds of the time left.
std::string FormatMatchClock(float remaining);

}  // namespace SOCCER
