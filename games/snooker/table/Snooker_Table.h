#pragma once

// The 8-ball table's components: the balls on the pool-table physics (rack, stepping, the end of
// a shot), the cue controller (aim, guide lines, strike, ball in hand, the pocket call and the
// turn cycle), the power slider, the spin knob, and the touch areas that feed them. Practice
// judges every shot here with the rules module's referee; online the server's table packet is
// the verdict and every device lays its rest positions.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/snooker/rules/SnookerShot.h"
#include "games/snooker/table/SnookerAim.h"
#include "games/snooker/wire/SnookerWire.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/physics/scenarios/PoolTable.h"

namespace SNOOKER {

class Snooker_CueController;

// A source for one of the table's generated sounds, on `object`.
engine::audio::AudioSource& AddSound(engine::GameObject& object, const std::string& clip, float seconds = 0.3f);
// Plays it from the start at `volume`, kept within 0 to 1, while sound effects are on.
void PlayTableSound(engine::audio::AudioSource* source, float volume = 1);

// A ball's own sounds, on the object named as its tag: 0 ball on ball, 1 pocket, 2 cushion.
class Snooker_LockZPosition : public engine::Component {
public:
    static constexpr float kTrayAfter = 3.5f;   // a potted ball reaches the tray this long after its pot
    static constexpr float kTrayApart = 2.0f;   // and at least this long after the ball before it
    static constexpr float kTrayRoll = 1.0f;    // rolling down the tray to its place

    // 0 ball-on-ball, 1 pocket, 2 cushion, 3 rolling in the tray.
    std::array<engine::audio::AudioSource*, 4> audioSources{};
    bool ballInactivePlayedAudio = false;
    // The tray, for a potted object ball: its place there in order of arrival (-1: none yet)
    // and the game time it arrives; it has rolled to its place (`ballMoved`) and its rolling
    // sound has stopped (`audioDisabled`).
    int trayPlace = -1;
    float trayAt = 0;
    bool ballMoved = false;
    bool audioDisabled = false;

    void Awake() override;
    // A contact of this ball's body after the physics step; `active` while it is in play.
    void OnContact(const physics::ContactEvent& e, bool active);
};

// The balls: index 0 the cue ball ("WhiteBall"), n the ball tagged "Ball" n, on the same
// pool-table scenario the server replays strikes on, stepped once per physics step of the scene.
class Snooker_SpawnBallsScript : public engine::Component {
public:
    static inline engine::Ref<Snooker_SpawnBallsScript> Instance;

    std::unique_ptr<physics::scenarios::PoolTable> table;
    Snooker_CueController* cueControllerScript = nullptr;
    int a = 1;            // snapshot phase, one snapshot every 16 physics steps
    int updateCount = 0;  // frames toward the end-of-shot check
    // Chooses the free spots of the random balls; empty: a random source.
    physics::scenarios::PoolTable::SpotChooser rackChooser;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Rack();
    // Every ball still in play sleeps (the rest rule has stopped it).
    bool TableAtRest() const;
    wire::Snapshot BuildSnapshot(bool moving) const;
    // Lays the balls where a table packet or a start packet puts them.
    void LayBalls(const std::array<protocol::Vector3, kBallCount>& balls, const std::array<bool, kBallCount>& potted);
    TablePoint BallAt(int n) const;
    std::vector<TablePoint> ObjectBalls(bool onTableOnly) const;
    // The shot's rule events as the table recorded them since the strike.
    ShotRecorder recorder;
    // Ball n's sounds.
    std::array<Snooker_LockZPosition*, kBallCount> balls{};
    void OnContact(const physics::ContactEvent& e);
    std::uint64_t physicsSteps = 0;

private:
    void FixedStep();
    // Sends newly potted balls on their way to the tray and rolls them in.
    void UpdateTray();
    bool traySeen_ = false;
    float trayLast_ = 0;  // the game time of the last update
};

struct GuideLines {
    bool visible = false;
    aim::Segment aimLine;
    aim::Vec2 ring;
    bool showRing = false;
    bool wrongBall = false;
    bool ballLines = false;
    aim::BallLines lines;
};

class Snooker_CueController : public engine::Component {
public:
    static inline engine::Ref<Snooker_CueController> Instance;

    // The aim: the cue's rotation about z in degrees; the shot runs along (cos, sin).
    float aimAngle = 0;
    bool isServer = false;
    bool canShowControllers = true;
    bool opponentBallsStoped = false;
    int steps = 0;
    bool shouldShot = false, startShoot = false;
    aim::Offset trickShotAdd{0, 0, 0};
    bool displayTouched = false;
    bool spinShowed = false;
    bool movingWhiteBall = false;
    bool ballsInMovement = false;
    bool shotMyTurnDone = false;
    bool dataSent = false, canRun = true;
    bool ballCollideFirst = false;
    bool cueVisible = false;
    bool whiteBallLimitsVisible = false;
    // How far the cue backs off while the slider is pulled, in world units.
    float cuePullBack = 0;
    // The pointer axes per screen pixel.
    float aimSensitivity = 0.1f;
    GuideLines guide;
    std::array<bool, kPocketCount> callPocketsShown{};
    int calledPocketMark = 0;           // the called pocket's mark, 0 none
    bool calledPocketMarkOpponent = false;
    bool ballHandVisible = false;
    bool bannerShown = false, bannerLost = false;
    float radius = physics::scenarios::PoolTable::kBallRadius;

    // Online: the table packets this device sends, for the real-time client to carry.
    struct Sender {
        std::function<void(const wire::ShotImpulse&)> FirstShot;
        std::function<void(const wire::Snapshot&)> Snapshot;
        std::function<void(const wire::CuePose&)> CuePose;
        std::function<void(bool)> WhiteBallLimit;
        std::function<void(protocol::Vector3)> WhiteBallPosition;
        std::function<void(int index)> CallPocket;
        std::function<void(protocol::Vector3)> SpinPosition;
        std::function<void(const std::string&)> FaultMessage;
        std::function<void(bool isMine)> GameFinish;
    } send;

    // The table's sounds: 0 turn, 1 game start, 2 foul, 3 game over; and the cue's own, the shot.
    std::array<engine::audio::AudioSource*, 4> tableAudioSources{};
    std::vector<engine::audio::AudioSource*> audioSources;

    void Awake() override;
    void Update() override;

    void StartGame();
    void setMyTurn(bool showTurnMessage);
    void setOpponentTurn();
    void setTurnOffline(bool showTurnMessage);
    // Practice: the referee judges the shot the table has just played.
    void checkShot();
    void ShowAllControllers();
    void HideAllControllers();
    void drawTargetLines();
    void getNewWhiteBallPosition(bool center);
    void callPocket();
    void hidePocketButtons();
    void PocketPressed(int number);
    // The turn clock ran out on this device's own turn.
    void TimedOut();

    // Aiming: a drag by `delta` screen pixels with the pointer at `pointer`.
    void Aim(engine::ui::Vec2 delta, engine::ui::Vec2 pointer);
    // Ball in hand, pointer positions in screen pixels.
    void Mouse_Down();
    void Mouse_Drag(engine::ui::Vec2 pointer);
    void Mouse_Up();

    // Online receipt of the watcher's view and of the server's verdict.
    void R_CueRotPos(const wire::CuePose& pose);
    void R_WhiteBallLimit(bool isShow);
    void R_WhiteBallPosition(protocol::Vector3 pos);
    void R_CallPocked(int index);
    void R_PosVelAng(const wire::Snapshot& snapshot);
    void R_FirstShot(const wire::ShotImpulse& shot);
    void R_Table(const wire::Table& table);
    void R_GameFinish(bool isOpponent);
    void R_Start(const wire::Start& start);

    // Called by the physics step before the balls move.
    void FixedStep();
    aim::Vec2 AimDirection() const;
    bool IsOnline() const;

    // Timed actions in game seconds (the Part's delayed calls by name).
    void Later(float seconds, std::function<void()> action);

private:
    void Strike();
    void EndOfShot();
    void ShowFault(const std::string& text);
    void DecideGame(bool shooterWon);
    void SendCuePose();
    void ResetTurnFlags();
    void ReplayStep();
    void StartReplay();
    void FinishWatching();
    bool watchingShot_ = false;
    bool finalSeen_ = false;
    void LayPendingTable();
    bool waitingForCall_ = false;
    std::optional<wire::Table> pendingTable_;
    float waitingTable_ = 0;
    bool replayStarted_ = false;
    float replayShotVolume_ = 0;
    int replayPhase_ = 0;
    int received_ = 0;
    struct Pending {
        float due;
        std::function<void()> action;
    };
    std::vector<Pending> pending_;
    float clock_ = 0;
    std::vector<wire::Snapshot> replayBuffer_;
};

// The full-screen area behind the controls: dragging anywhere turns the cue.
class Snooker_TouchArea : public engine::Component, public engine::ui::PointerHandler {
public:
    unsigned HandledPointerEvents() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
};

// The hand over the cue ball in hand.
class Snooker_BallHand : public engine::Component, public engine::ui::PointerHandler {
public:
    unsigned HandledPointerEvents() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
    void LateUpdate() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
};

// The power slider: the slider cue pulled down from its start; released, it strikes.
class Snooker_ShotPowerScript : public engine::Component, public engine::ui::PointerHandler {
public:
    static inline engine::Ref<Snooker_ShotPowerScript> Instance;
    engine::GameObject* cue = nullptr;  // the slider cue
    engine::GameObject* mainObject = nullptr;  // the power panel, slid in while the player may shoot
    float shownX = 0, hiddenX = -200;         // the panel's anchored x in and out of the screen
    float initialY = 0, endY = -400;    // canvas units along the slider
    bool mouseDown = false;
    bool deactivateDone = false;
    bool visible = false;

    unsigned HandledPointerEvents() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
    void Awake() override { Instance = this; }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void resetCue();
    void deactivate() { deactivateDone = true; }
    void Show(bool show);
    float SliderY() const;

private:
    float pressY_ = 0;
    void MoveCue(float y);
};

// The spin knob on the big picture of the cue ball, opened by the spin icon.
class Snooker_SpinController : public engine::Component, public engine::ui::PointerHandler {
public:
    static inline engine::Ref<Snooker_SpinController> Instance;
    engine::GameObject* panel = nullptr;   // the dimmed panel with the big picture
    engine::GameObject* circle1 = nullptr;  // the knob
    engine::GameObject* circle2 = nullptr;  // the marker on the spin icon
    // Canvas units per unit of the knob's circle.
    float unitsToCanvas = 100;
    float markerScale = 0.2f;  // the icon is this much smaller than the big picture
    aim::Vec2 knob{0, 0};      // in knob units, from the centre
    bool mouseDown = false;

    unsigned HandledPointerEvents() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
    void Awake() override { Instance = this; }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void Open();
    void hideController();
    void resetPositions();
    void changePositionOpponent(aim::Vec2 pos);

private:
    aim::Vec2 PointerInKnobUnits(engine::ui::Vec2 screen) const;
    void SetKnob(aim::Vec2 p);
};

}  // namespace SNOOKER
