/*
 * Runs the table of a two-player pool game: the balls, the cue, the shot and the change of turns,
 * against an online opponent or with both players on one device. The touch widgets write aim,
 * power and spin into the cue controller, and the physics step turns them into a strike before it
 * moves the world. The device whose isServer flag is set shoots and streams snapshots, while the
 * other buffers and replays them. Offline, checkShot judges a shot once the balls rest. Online,
 * the server's table packet decides, and it waits in pendingTable_ while a shot is still being
 * shown.
 */
#include "games/snooker/table/Snooker_Table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "core/Global.h"
#include "platform/engine/audio/AudioClip.h"
#include "games/snooker/rules/SnookerIntents.h"
#include "games/snooker/rules/Snooker_StaticStrings.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_GameViews.h"
#include "games/snooker/table/Snooker_TableView.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Tween.h"

namespace SNOOKER {
namespace {

namespace ui = engine::ui;
namespace Texts = Snooker_StaticStrings;
using physics::ContactEvent;
using physics::EventKind;
using physics::Vec3;
using physics::scenarios::PoolTable;

const engine::Logger kLog("SNOOKER");

Snooker_GameManager& GM() { return Snooker_GameManager::Instance(); }

// Clocks, Power, Spin and Rack give null when that view does not exist, so test the result before
// using it.
Snooker_GameControllerScript* Clocks() { return Snooker_GameControllerScript::Instance.get(); }
Snooker_ShotPowerScript* Power() { return Snooker_ShotPowerScript::Instance.get(); }
Snooker_SpinController* Spin() { return Snooker_SpinController::Instance.get(); }
Snooker_PotedBallsGUIController* Rack() { return Snooker_PotedBallsGUIController::Instance.get(); }

void ShowMessage(const std::string& text) {
    if (Clocks()) Clocks()->showMessage(text);
}

// Snapshots go out every 16 physics steps; the watcher starts its replay once 20 have come.
constexpr int kSnapshotPhases = 16;
// Twenty snapshots taken 16 steps apart span 304 physics steps, which is the lead the replay has
// over a late packet.
constexpr int kReplayStart = 20;
// A table packet that waits for a replay still running is laid after this many game seconds
// whatever the replay shows, so a lost snapshot never holds the game.
constexpr float kTableWait = 20;
// The pointer world position over the table.
ui::Vec2 ToWorld(ui::Vec2 screen) { return TableCamera().ScreenToWorldPoint(screen); }

protocol::Vector3 ToWire(Vec3 v) { return {v.x, v.y, v.z}; }

// The sounds' measure of how hard something moves: the sum of its velocity's parts.
template <class V>
float Speed(V v) {
    // Signs are dropped and the parts added, so (3, -4, 0) measures 7 where the true length is 5.
    // The volume divisors work on this scale, and another measure would change how loud contacts
    // and shots sound.
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

// These values index tableAudioSources, so their order must match the order in which
// Snooker_CueController::Awake fills it.
enum TableSound { kTurnSound, kGameStartSound, kFoulSound, kGameOverSound };

// What the other device streams is shown, never trusted: a number that is not finite would
// poison the physics, so such a packet is dropped.
bool Finite(protocol::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A snapshot without balls passes this test; ReplayStep is bounded by the list's size and then
// lays nothing.
bool Finite(const wire::Snapshot& s) {
    return std::all_of(s.balls.begin(), s.balls.end(), [](const wire::BallMotion& m) {
        return Finite(m.position) && Finite(m.velocity) && Finite(m.angularVelocity);
    });
}

// Seats count from 1, so the first id in the list gives 1 and the second gives 2. Ids after the
// second are ignored, and 0 means the player has no seat.
int SeatOf(const std::string& id) {
    const auto& ids = Global::PlayerIdList;
    for (std::size_t i = 0; i < ids.size() && i < 2; ++i)
        if (ids[i] == id) return static_cast<int>(i) + 1;
    return 0;
}

// std::fmod keeps the sign, so a negative remainder needs another 360: 730 becomes 10, and -30
// becomes 330.
float Wrap360(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sounds

engine::audio::AudioSource& AddSound(engine::GameObject& object, const std::string& clip, float seconds) {
    // A separate source is added per clip because PlayTableSound sets the volume on the source
    // itself; sounds sharing one would change each other.
    auto& source = object.AddComponent<engine::audio::AudioSource>();
    source.clip = engine::audio::AudioClips::Get(clip, seconds);
    return source;
}

// Callers may pass a missing source or a raw speed. The clamp turns a cushion hit at speed 20,
// which asks for 2.5, into full volume 1.
void PlayTableSound(engine::audio::AudioSource* source, float volume) {
    if (!source || !Global::IsSoundEffect) return;
    source->volume = std::clamp(volume, 0.0f, 1.0f);
    source->Play();
}

void Snooker_LockZPosition::Awake() {
    // The positions matter: OnContact plays 0 for ball on ball, 1 for the pocket and 2 for the
    // cushion, and UpdateTray plays 3 for the roll into the tray.
    audioSources = {&AddSound(gameObject(), "snooker_ball_on_ball", 0.08f), &AddSound(gameObject(), "snooker_pocket", 0.25f),
                    &AddSound(gameObject(), "snooker_cushion", 0.1f), &AddSound(gameObject(), "snooker_tray_roll", kTrayRoll)};
}

// Louder the faster the balls meet.
void Snooker_LockZPosition::OnContact(const ContactEvent& e, bool active) {
    const std::string& other = e.other->Tag();
    if (e.kind == EventKind::TriggerEnter) {
        // The search is pinned to position 0, so this is a prefix test: a tag must begin with
        // "Pot". A ball already potted makes no second pocket sound.
        if (active && other.rfind("Pot", 0) == 0) PlayTableSound(audioSources[1]);
        return;
    }
    if (e.kind != EventKind::CollisionEnter) return;
    const float speed = Speed(e.self->LinearVelocity());
    if (other == "bumper") {
        // Speed 4 plays at half volume, and speed 8 or more at full.
        PlayTableSound(audioSources[2], speed * 0.125f);
    } else if (other.find("Ball") != std::string::npos) {
        if (active) {
            // The slower of the two balls sets the volume: speeds 6 and 3 give 0.3, so a fast ball
            // touching a resting one is quiet.
            PlayTableSound(audioSources[0], std::min(speed, Speed(e.other->LinearVelocity())) / 10);
        } else if (!ballInactivePlayedAudio) {
            // A potted ball knocks at a fixed volume, and the flag then keeps it silent so that
            // later contacts do not repeat the sound.
            ballInactivePlayedAudio = true;
            PlayTableSound(audioSources[0], 0.6f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Balls

void Snooker_SpawnBallsScript::Awake() {
    Instance = this;
    // The table must exist before the loop, which takes the tags from it. Slot n of balls belongs
    // to table->Ball(n), and the rest of the code relies on that shared index.
    table = std::make_unique<PoolTable>();
    for (int n = 0; n < kBallCount; ++n) {
        auto& ball = engine::GameObject::Create(table->Ball(n).Tag());
        balls[static_cast<std::size_t>(n)] = &ball.AddComponent<Snooker_LockZPosition>();
    }
    // The recorder gathers the contacts that checkShot later judges, so they are recorded whether
    // or not a sound is played. The callback holds this object, which also owns the table.
    table->SetEventObserver([this](const ContactEvent& e) {
        if (e.kind == EventKind::CollisionEnter) recorder.OnCollision(e.self->Tag(), e.other->Tag());
        if (e.kind == EventKind::TriggerEnter) recorder.OnTrigger(e.self->Tag(), e.other->Tag());
        OnContact(e);
    });
    engine::Physics::AddFixedUpdate(*this, [this] { FixedStep(); });
}

// The ball is found by comparing body addresses, since the event carries no number. A contact
// whose own body is not a ball ends the loop without effect.
void Snooker_SpawnBallsScript::OnContact(const ContactEvent& e) {
    for (int n = 0; n < kBallCount; ++n) {
        if (e.self != &table->Ball(n)) continue;
        // The table marks a pot after its observer: a ball still in play here is dropping now.
        if (Snooker_LockZPosition* ball = balls[static_cast<std::size_t>(n)]) ball->OnContact(e, !table->Potted(n));
        return;
    }
}

void Snooker_SpawnBallsScript::Start() {
    cueControllerScript = Snooker_CueController::Instance.get();
    // Inside this class the name means the member function Rack, not the free function above that
    // returns the icon view.
    Rack();
}

void Snooker_SpawnBallsScript::Rack() {
    // A chooser set beforehand is kept; otherwise one is made on the first rack and reused. The
    // generator sits behind a shared pointer because std::function may be copied, and copies
    // holding their own generator would repeat the same numbers.
    if (!rackChooser) {
        auto random = std::make_shared<std::mt19937>(std::random_device{}());
        // Both bounds of the distribution are inclusive, hence count - 1: a count of 7 yields 0 to
        // 6. The count must be at least 1.
        rackChooser = [random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(*random); };
    }
    table->Rack(rackChooser);
    // The result is thrown away on purpose. Taking the events empties the recorder, so nothing
    // noted while racking counts towards the first shot.
    recorder.Take();
}

void Snooker_SpawnBallsScript::FixedStep() {
    Snooker_CueController* cue = cueControllerScript;
    if (!cue || !GM().gameStarted) return;
    // The cue goes first because Strike sets ballsInMovement, which the next line reads: a shot
    // moves the balls in the same step. On the watching device this call lays the due snapshot
    // before the world advances.
    cue->FixedStep();
    if (!cue->ballsInMovement) return;
    table->GetWorld().Step();
    table->ApplyRestRule();
    ++physicsSteps;
    if (cue->IsOnline() && cue->isServer && cue->send.Snapshot) {
        // The counter a runs from 0 to 15 and a snapshot leaves when it is 1, which is once in 16
        // steps. It is built after the step and the rest rule, so it shows the result of this
        // step.
        if (a == 1 && cue->dataSent) cue->send.Snapshot(BuildSnapshot(true));
        a = a + 1 > kSnapshotPhases - 1 ? 0 : a + 1;
    }
}

void Snooker_SpawnBallsScript::Update() {
    // EndOfShot acts when this is 0, so the test for a finished shot runs on one frame in ten.
    updateCount = (updateCount + 1) % 10;
    UpdateTray();
}

void Snooker_SpawnBallsScript::UpdateTray() {
    const float now = engine::Time::time();
    // Places are handed out in the order balls are found potted. With three balls already in the
    // tray, two new ones get places 3 and 4.
    int placed = 0;
    for (const Snooker_LockZPosition* ball : balls)
        if (ball && ball->trayPlace >= 0) ++placed;
    for (int n = 1; n < kBallCount; ++n) {
        Snooker_LockZPosition* ball = balls[static_cast<std::size_t>(n)];
        if (!ball) continue;
        if (!table->Potted(n)) {
            // On the table again: a new rack.
            ball->trayPlace = -1;
            ball->ballMoved = ball->audioDisabled = false;
            continue;
        }
        if (ball->trayPlace < 0) {
            ball->trayPlace = placed++;
            if (!traySeen_) {
                // Potted before this table was first shown (a game joined late): lying there already.
                ball->trayAt = now - Snooker_LockZPosition::kTrayRoll;
                ball->ballMoved = ball->audioDisabled = true;
                continue;
            }
            // One by one, however many dropped in one shot.
            ball->trayAt = std::max(now + Snooker_LockZPosition::kTrayAfter, GM().messageTime + Snooker_LockZPosition::kTrayApart);
            if (ball->trayAt > now + Snooker_LockZPosition::kTrayAfter) kLog.Info("Show message with delay");
            // messageTime lives in the game manager and holds the start of the latest roll. Moving
            // it on makes the next ball, in this frame or a later one, queue behind this one by
            // kTrayApart.
            GM().messageTime = ball->trayAt;
        }
        if (ball->ballMoved || now < ball->trayAt) continue;
        engine::audio::AudioSource* rolling = ball->audioSources[3];
        // trayLast_ is the time of the previous frame, so the condition holds just on the frame
        // that crosses trayAt. Without it the roll would restart on every frame until it ended.
        if (trayLast_ < ball->trayAt && !ball->audioDisabled) PlayTableSound(rolling);
        if (now >= ball->trayAt + Snooker_LockZPosition::kTrayRoll) {
            // Marking the ball as moved makes later frames skip it until it is back on the table
            // and its flags are reset.
            ball->ballMoved = true;
            if (!ball->audioDisabled) {
                kLog.Info("AUDIO STOP");
                if (rolling) rolling->Stop();
                ball->audioDisabled = true;
            }
        }
    }
    traySeen_ = true;
    trayLast_ = now;
}

bool Snooker_SpawnBallsScript::TableAtRest() const { return table->AtRest(); }

// A ball is identified by its position in the list, so all are sent in order, potted ones too.
// With moving false the velocities are zero, and the receiver takes the packet as the end of the
// shot.
wire::Snapshot Snooker_SpawnBallsScript::BuildSnapshot(bool moving) const {
    wire::Snapshot snapshot;
    snapshot.moving = moving;
    for (int n = 0; n < kBallCount; ++n) {
        const physics::Body& ball = table->Ball(n);
        snapshot.balls.push_back({ToWire(ball.Position()), moving ? ToWire(ball.LinearVelocity()) : protocol::Vector3{},
                                  moving ? ToWire(ball.AngularVelocity()) : protocol::Vector3{}});
    }
    return snapshot;
}

// Both arrays are indexed by ball number. The cue ball is placed even if it is flagged as potted,
// because play needs it on the table.
void Snooker_SpawnBallsScript::LayBalls(const std::array<protocol::Vector3, kBallCount>& balls,
                                        const std::array<bool, kBallCount>& potted) {
    for (int n = 0; n < kBallCount; ++n) {
        const protocol::Vector3 p = balls[static_cast<std::size_t>(n)];
        if (n != kCueBall && potted[static_cast<std::size_t>(n)]) {
            table->TakeOff(n);
        } else {
            table->PlaceBall(n, p.x, p.y);
        }
    }
    // Empties the recorder, so that events from before the balls were laid do not count in the
    // next judgement.
    recorder.Take();
}

TablePoint Snooker_SpawnBallsScript::BallAt(int n) const {
    const Vec3 p = table->Ball(n).Position();
    return {p.x, p.y};
}

// With onTableOnly false, potted balls are listed too, at whatever position they have now.
// Dragging the cue ball asks for those on the table, and respotting it asks for all.
std::vector<TablePoint> Snooker_SpawnBallsScript::ObjectBalls(bool onTableOnly) const {
    std::vector<TablePoint> balls;
    for (int n = 1; n < kBallCount; ++n) {
        if (onTableOnly && table->Potted(n)) continue;
        balls.push_back(BallAt(n));
    }
    return balls;
}

// ---------------------------------------------------------------------------------------------
// Cue controller

void Snooker_CueController::Awake() {
    Instance = this;
    tableAudioSources = {&AddSound(gameObject(), "snooker_turn"), &AddSound(gameObject(), "snooker_game_start", 0.6f),
                         &AddSound(gameObject(), "snooker_foul", 0.45f), &AddSound(gameObject(), "snooker_game_over", 0.8f)};
    audioSources = {&AddSound(gameObject(), "snooker_shot", 0.15f)};
}

// The rule flag callPocketBlack doubles as the online test. Setting it for a local game would
// switch on the sending of packets and the wait for a server's table.
bool Snooker_CueController::IsOnline() const { return GM().callPocketBlack; }

// Degrees counted from the x axis towards y: 0 gives (1, 0) and 90 gives (0, 1). The result has
// length 1, so callers scale it directly by a distance or an impulse.
aim::Vec2 Snooker_CueController::AimDirection() const {
    const float r = aimAngle * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// The delay runs on clock_, the sum of frame times. A queued action is not tied to its turn, so it
// must test the state when it runs, as ShowAllControllers does.
void Snooker_CueController::Later(float seconds, std::function<void()> action) {
    pending_.push_back({clock_ + seconds, std::move(action)});
}

void Snooker_CueController::Update() {
    clock_ += engine::Time::deltaTime();
    // Actions fire in the order they fell due; one may schedule another.
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].due > clock_) {
            ++i;
            continue;
        }
        // The action is moved out and erased before it is called, because it may call Later and
        // make the vector reallocate. The scan then restarts at 0, since positions may have
        // changed; an action queued with no delay still runs in this frame.
        auto action = std::move(pending_[i].action);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        action();
        i = 0;
    }
    Snooker_GameManager& gm = GM();
    if (!gm.gameStarted) return;
    // setMyTurn holds back the cue while a pocket has to be called; it returns here once the match
    // holds the call.
    if (waitingForCall_ && gm.match.calledPocket) {
        waitingForCall_ = false;
        canShowControllers = true;
        ShowAllControllers();
    }
    if (!ballsInMovement) drawTargetLines();
    EndOfShot();
    // A rack marker for each side whose group is cleared.
    if (Rack() && gm.playersHaveTypes()) {
        // Offline the left side of the rack stands for player 1 whoever is shooting. The calls
        // below repeat on every frame while a group stays cleared, so addBlackBall must bear
        // repetition.
        const int me = IsOnline() ? gm.MySeat() : 1;
        if (GroupCleared(gm.match, me)) Rack()->addBlackBall(true);
        if (GroupCleared(gm.match, Opponent(me))) Rack()->addBlackBall(false);
    }
    // The time is added only while a packet is pending, because the left side is tested first.
    // R_Table sets it back to zero.
    if (pendingTable_ && (waitingTable_ += engine::Time::deltaTime()) > kTableWait) LayPendingTable();
}

void Snooker_CueController::StartGame() {
    Snooker_GameManager& gm = GM();
    kLog.Info("~~~~~~START GAME~~~~~~~~");
    gm.gameStarted = true;
    gm.iWon = gm.iLost = false;
    // The room owner breaks, and both devices must reach the same seat. With the owner in seat 1,
    // the owner's device uses 1 directly and the other, in seat 2, takes the opponent of 2, again
    // 1. R_Start sets roomOwner, so it has to come before this.
    const int breaker = IsOnline() ? (gm.roomOwner ? gm.MySeatOnline() : Opponent(gm.MySeatOnline())) : 1;
    gm.match = NewMatch(IsOnline(), breaker);
    isServer = false;
    ballsInMovement = false;
    if (gm.roomOwner || !IsOnline()) {
        ballHandVisible = true;
        // isServer means that this device shoots. Offline it stays true for both players, since
        // they share the device.
        isServer = true;
        opponentBallsStoped = true;
        canShowControllers = true;
        Later(0.5f, [this] { ShowAllControllers(); });
        if (Power()) Power()->Show(true);
        PlayTableSound(tableAudioSources[kTurnSound]);
    } else if (Power()) {
        Power()->Show(false);
    }
    PlayTableSound(tableAudioSources[kGameStartSound]);
    // Clock 1 is the user's and clock 2 the opponent's; offline they stand for players 1 and 2.
    if (Clocks()) Clocks()->resetTimers(gm.roomOwner || !IsOnline() ? 1 : 2, false);
}

void Snooker_CueController::ShowAllControllers() {
    // Tested here and not where the call is queued, since half a second may pass in between and
    // the game may be over or a pocket call may have become due.
    if (!canShowControllers || IsOver(GM().match)) return;
    guide.visible = true;
    cueVisible = true;
}

void Snooker_CueController::HideAllControllers() {
    guide.visible = false;
    cueVisible = false;
}

void Snooker_CueController::hidePocketButtons() { callPocketsShown.fill(false); }

void Snooker_CueController::ResetTurnFlags() {
    Snooker_GameManager& gm = GM();
    if (Spin()) Spin()->resetPositions();
    // resetPositions already clears the offset through SetKnob. Clearing it here as well keeps the
    // last shot's spin from carrying over when there is no spin view.
    trickShotAdd = {0, 0, 0};
    ballsInMovement = false;
    // These verdict flags are gone after this line, so callers that depend on them must read them
    // first, as setTurnOffline does with wasFault.
    gm.firstBallTouched = gm.wasFault = gm.validPot = false;
    shotMyTurnDone = false;
    replayBuffer_.clear();
    replayStarted_ = false;
}

// Starts the user's own turn online. If a pocket must be called first, it shows the pocket buttons
// and leaves early, and Update brings the cue back after the call. Clearing canShowControllers
// also stops a delayed ShowAllControllers left over from before.
void Snooker_CueController::setMyTurn(bool showTurnMessage) {
    Snooker_GameManager& gm = GM();
    PlayTableSound(tableAudioSources[kTurnSound]);
    hidePocketButtons();
    if (Clocks()) Clocks()->resetTimers(1, showTurnMessage);
    ResetTurnFlags();
    isServer = true;
    canShowControllers = true;
    calledPocketMark = 0;
    ballHandVisible = gm.match.hasCueInHand;
    if (PocketCallDue(gm.match) && !gm.match.calledPocket) {
        canShowControllers = false;
        waitingForCall_ = true;
        HideAllControllers();
        callPocket();
        return;
    }
    Later(0.5f, [this] { ShowAllControllers(); });
    if (Power()) Power()->Show(true);
    const TablePoint cue = Snooker_SpawnBallsScript::Instance->BallAt(kCueBall);
    if (CueBallOffTable(cue)) getNewWhiteBallPosition(true);
}

// The cue stays visible so that the opponent's aiming can be watched. With isServer false, the R_
// handlers for pose, cue ball and snapshots start to accept packets, and local aiming is refused.
void Snooker_CueController::setOpponentTurn() {
    hidePocketButtons();
    canShowControllers = true;
    calledPocketMark = 0;
    ResetTurnFlags();
    ballHandVisible = false;
    cueVisible = true;
    Later(0.5f, [this] { ShowAllControllers(); });
    isServer = false;
    if (Power()) Power()->Show(false);
    if (Clocks()) Clocks()->resetTimers(2, true);
}

// Expects match.playerTurn to name the next shooter already, because checkShot or TimedOut has
// replaced the match state. After a foul the turn message follows the argument; after a fair shot
// the clock is reset without one.
void Snooker_CueController::setTurnOffline(bool showTurnMessage) {
    Snooker_GameManager& gm = GM();
    PlayTableSound(tableAudioSources[kTurnSound]);
    hidePocketButtons();
    const bool decided = IsOver(gm.match);
    if (gm.wasFault) {
        if (!gm.faultMessage.empty()) ShowMessage(gm.faultMessage);
        kLog.Info("Fault: " + gm.faultMessage);
        if (!decided) {
            if (Clocks()) Clocks()->resetTimers(gm.match.playerTurn, showTurnMessage);
            ballHandVisible = gm.match.hasCueInHand;
        }
    } else if (!decided) {
        if (Clocks()) Clocks()->resetTimers(gm.match.playerTurn, false);
        kLog.Info("Turn: " + std::to_string(gm.match.playerTurn));
    }
    ResetTurnFlags();
    // Cleared after it was shown above, so that the text does not return on the next turn;
    // ResetTurnFlags leaves it alone.
    gm.faultMessage.clear();
    isServer = true;
    canShowControllers = true;
    calledPocketMark = 0;
    if (!decided) {
        Later(0.5f, [this] { ShowAllControllers(); });
        if (Power()) Power()->Show(true);
    }
}

void Snooker_CueController::drawTargetLines() {
    Snooker_SpawnBallsScript* spawn = Snooker_SpawnBallsScript::Instance.get();
    if (!spawn) return;
    Snooker_GameManager& gm = GM();
    const TablePoint cue = spawn->BallAt(kCueBall);
    const aim::Vec2 a{cue.x, cue.y};
    const aim::Vec2 d = AimDirection();
    guide.aimLine.from = a;
    // A sphere of the ball's radius is swept along the aim, up to 15 units, so the hit distance
    // tells how far the cue ball's centre travels before it touches something.
    const auto hits = spawn->table->GetWorld().SphereCastAll({cue.x, cue.y, PoolTable::kBallZ}, radius, {d.x, d.y, 0}, 15);
    const physics::RaycastHit* hit = nullptr;
    for (const physics::RaycastHit& h : hits) {
        // Triggers do not stop a ball, and the sweep begins on the cue ball itself, so both are
        // skipped. The first hit left is taken as the nearest, which relies on the order of
        // SphereCastAll.
        if (h.isTrigger || !h.body || h.body == &spawn->table->Ball(kCueBall)) continue;
        hit = &h;
        break;
    }
    if (!hit) return;
    // The cue ball's centre at the moment of contact: from (0, 0) at angle 0 with a distance of 3,
    // the ring is drawn at (3, 0).
    const aim::Vec2 e = a + d * hit->distance;
    guide.ring = e;
    guide.aimLine.to = e;
    guide.showRing = true;
    const std::optional<int> n = BallNumberFromTag(hit->body->Tag());
    if (n && IsObjectBall(*n)) {
        // The shooter's group decides which balls may be met first; the watcher tests the
        // shooter's, which is the other device's.
        bool legal = !gm.playersHaveTypes();
        // While the groups are open, any object ball may be met first. Afterwards a shooter on
        // solids with some left gets guide lines for ball 3 but the wrong-ball mark for ball 11;
        // with the group cleared, only the 8-ball is legal.
        if (!legal) {
            const int shooter = gm.match.playerTurn;
            legal = GroupCleared(gm.match, shooter) ? *n == kEightBall
                                                    : (OwnsSolids(gm.match, shooter) ? IsSolid(*n) : IsStripe(*n));
        }
        if (legal) {
            const Vec3 p = hit->body->Position();
            guide.lines = aim::LinesAtContact(a, e, {p.x, p.y});
            guide.wrongBall = false;
            guide.ballLines = true;
            ballCollideFirst = true;
            return;
        }
        // For a wrong ball the aim line still ends at the contact, but the ring and the ball lines
        // go. For a cushion the ring stays.
        guide.wrongBall = true;
        guide.showRing = false;
    } else {
        guide.wrongBall = false;
    }
    guide.ballLines = false;
    ballCollideFirst = false;
}

void Snooker_CueController::Aim(ui::Vec2 delta, ui::Vec2 pointer) {
    Snooker_SpawnBallsScript* spawn = Snooker_SpawnBallsScript::Instance.get();
    if (!spawn || spinShowed || movingWhiteBall || ballsInMovement || !isServer || !GM().gameStarted) return;
    if (Power() && Power()->mouseDown) return;
    const TablePoint cue = spawn->BallAt(kCueBall);
    const ui::Vec2 world = ToWorld(pointer);
    // The event gives a step in screen pixels, so the earlier pointer is rebuilt and both ends are
    // converted. AimTurn thus gets the drag's length in table units and the pointer's place
    // relative to the cue ball.
    const ui::Vec2 before = ToWorld(pointer - delta);
    const float moved = std::hypot(world.x - before.x, world.y - before.y);
    const float turn = aim::AimTurn(delta.x * aimSensitivity, delta.y * aimSensitivity, world, {cue.x, cue.y}, moved);
    aimAngle = Wrap360(aimAngle + turn);
    // calledPocket is also true on turns that need no call, so normal aiming is streamed. While a
    // call is still owed nothing is sent, and PocketPressed sends the pose once it is made.
    if (IsOnline() && GM().match.calledPocket) SendCuePose();
    drawTargetLines();
}

void Snooker_CueController::SendCuePose() {
    if (!send.CuePose || !Snooker_SpawnBallsScript::Instance) return;
    const TablePoint cue = Snooker_SpawnBallsScript::Instance->BallAt(kCueBall);
    // Dividing by 360 and not 180 gives the half angle that a rotation about z needs. An aim of 90
    // degrees is sent as z = 0.707 and w = 0.707, and the pull travels as a negative z position.
    const float half = aimAngle * std::numbers::pi_v<float> / 360.0f;
    send.CuePose({{0, 0, std::sin(half), std::cos(half)}, {cue.x, cue.y, -cuePullBack}});
}

// Reverses SendCuePose: z = w = 0.707 gives twice 45, so 90 degrees. Both signs negative describe
// the same rotation and give -270, which Wrap360 also turns into 90. A positive z position counts
// as no pull.
void Snooker_CueController::R_CueRotPos(const wire::CuePose& pose) {
    if (isServer || !Finite(pose.position) || !std::isfinite(pose.rotation.z) || !std::isfinite(pose.rotation.w)) return;
    aimAngle = Wrap360(2 * std::atan2(pose.rotation.z, pose.rotation.w) * 180.0f / std::numbers::pi_v<float>);
    cuePullBack = std::max(0.0f, -pose.position.z);
    drawTargetLines();
}

void Snooker_CueController::FixedStep() {
    // The power bar only requests a shot by setting steps and shouldShot. The strike happens here,
    // in the physics step, and not while the timer is stopped.
    if (isServer && shouldShot && steps > 0 && !GM().stopTimer) Strike();
    if (IsOnline() && !isServer) ReplayStep();
}

void Snooker_CueController::Strike() {
    Snooker_GameManager& gm = GM();
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    shotMyTurnDone = true;
    opponentBallsStoped = false;
    startShoot = false;
    const aim::Vec2 d = AimDirection();
    const float scale = aim::ImpulseScale(steps, gm.cuePower);
    const Vec3 force{d.x * scale, d.y * scale, 0};
    const Vec3 offset{trickShotAdd.x, trickShotAdd.y, trickShotAdd.z};
    // Read before the strike, because the contact point sent to the other device is this position
    // plus the spin offset.
    const Vec3 cue = spawn.table->Ball(kCueBall).Position();
    // Drops whatever was recorded since the last shot, so that the recorder holds this shot alone
    // when it is judged.
    spawn.recorder.Take();
    spawn.table->Strike(force, offset);
    PlayTableSound(audioSources.back(), Speed(force) / 1.8f);
    if (Clocks()) Clocks()->stopSound();
    ballsInMovement = true;
    ballHandVisible = false;
    if (IsOnline() && send.FirstShot) send.FirstShot({ToWire(force), ToWire(cue + offset)});
    HideAllControllers();
    gm.stopTimer = true;
    // While set, dataSent marks a shot under way: it lets snapshots go out and EndOfShot look for
    // rest.
    dataSent = true;
    // The request must be withdrawn, or a later physics step could strike again with the same
    // power.
    shouldShot = false;
    // EndOfShot leaves a at 2, and a shot starting from 2 sends its first snapshot on its 16th
    // step. From another value a becomes 1, and the first snapshot leaves on the first step.
    spawn.a = spawn.a == 2 ? 2 : 1;
}

// Closes the shot on the shooter's device. Clearing dataSent makes this happen once per shot,
// although Update calls it on every frame.
void Snooker_CueController::EndOfShot() {
    Snooker_SpawnBallsScript* spawn = Snooker_SpawnBallsScript::Instance.get();
    if (!spawn || spawn->updateCount != 0 || !dataSent || !isServer) return;
    if (!spawn->TableAtRest()) return;
    ballsInMovement = false;
    canRun = false;
    spawn->a = 2;
    dataSent = false;
    shotMyTurnDone = false;
    kLog.Info("STOP - Data Sent");
    if (IsOnline()) {
        // The still snapshot tells the watcher that no more will come. A server table that arrived
        // during the roll is laid right after it; one that arrives later is laid by R_Table at
        // once, since ballsInMovement is now false.
        if (send.Snapshot) send.Snapshot(spawn->BuildSnapshot(false));
        if (pendingTable_) LayPendingTable();
        return;
    }
    checkShot();
    if (!IsOver(GM().match)) setTurnOffline(true);
}

// Judges a local shot: the recorded events and the match state go into JudgeShot, and the state it
// returns replaces the old one. The caller then hands over the turn, unless the game is over.
void Snooker_CueController::checkShot() {
    Snooker_GameManager& gm = GM();
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    ShotEvents events = spawn.recorder.Take();
    // A potted cue ball is already among the recorded events. The position test covers one that
    // left the table without dropping into a pocket.
    if (!spawn.table->Potted(kCueBall)) events.cueBallOffTable = CueBallOffTable(spawn.BallAt(kCueBall));
    // Remembered before the state is replaced, so that the rack of icons is opened on the one shot
    // that decides the groups.
    const bool hadTypes = gm.match.playersHaveTypes;
    const Judgement judged = JudgeShot(gm.match, events);
    gm.match = judged.state;
    gm.lastVerdict = judged.verdict;
    gm.wasFault = judged.verdict.wasFault;
    gm.faultMessage = judged.verdict.faultMessage;
    gm.firstBallTouched = judged.verdict.firstBallTouched;
    gm.validPot = judged.verdict.validPot;
    for (int ball : judged.verdict.potted)
        if (ball != kEightBall && Rack()) Rack()->hidePotedBall(ball - 1);
    if (!hadTypes && gm.match.playersHaveTypes && Rack()) Rack()->showPotedBalls(gm.ownSolids());
    if (judged.verdict.respot != CueBallSpot::Stays) getNewWhiteBallPosition(judged.verdict.respot == CueBallSpot::CentreSpot);
    opponentBallsStoped = true;
    if (judged.verdict.iWon || judged.verdict.iLost) DecideGame(judged.verdict.iWon);
}

void Snooker_CueController::DecideGame(bool shooterWon) {
    Snooker_GameManager& gm = GM();
    PlayTableSound(tableAudioSources[kGameOverSound]);
    HideAllControllers();
    ballHandVisible = false;
    if (Power()) Power()->Show(false);
    gm.stopTimer = true;
    bannerShown = true;
    bannerLost = !shooterWon;
    if (send.GameFinish) send.GameFinish(shooterWon);
}

// Places the cue ball on the centre spot, or wherever RespotCueBall finds room for it among the
// other balls. Only the shooting device reports the place; a watcher that sent it too would answer
// its own opponent's packet.
void Snooker_CueController::getNewWhiteBallPosition(bool center) {
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    kLog.Info(std::string("~~~~Call New White Ball Position + ") + (center ? "True" : "False"));
    const TablePoint p = RespotCueBall(center, spawn.ObjectBalls(false));
    spawn.table->PlaceBall(kCueBall, p.x, p.y);
    if (IsOnline() && isServer && send.WhiteBallPosition) send.WhiteBallPosition({p.x, p.y, kBallPlaneZ});
}

void Snooker_CueController::TimedOut() {
    Snooker_GameManager& gm = GM();
    // Done before anything else so that a half-pulled cue springs back and does not carry its pull
    // into the next turn.
    if (Power()) Power()->resetCue();
    if (IsOnline()) {
        // The server's clock ends the turn; its table packet hands it over.
        if (send.FaultMessage) send.FaultMessage(Texts::runOutOfTime);
        SendCuePose();
        HideAllControllers();
        ballHandVisible = false;
    } else {
        const Judgement judged = TurnTimedOut(gm.match);
        gm.match = judged.state;
        gm.lastVerdict = judged.verdict;
        // Set by hand so that setTurnOffline takes its foul branch, which offers the cue ball in
        // hand. With the message empty that branch shows no text of its own, and the line at the
        // end tells of the time-out.
        gm.wasFault = true;
        gm.faultMessage.clear();
        if (judged.verdict.respot != CueBallSpot::Stays)
            getNewWhiteBallPosition(judged.verdict.respot == CueBallSpot::CentreSpot);
        setTurnOffline(true);
    }
    if (Power()) Power()->deactivate();
    if (Spin()) Spin()->hideController();
    whiteBallLimitsVisible = false;
    ShowMessage(std::string("You ") + Texts::runOutOfTime);
}

// Ball in hand.

void Snooker_CueController::Mouse_Down() {
    if (!GM().match.hasCueInHand || !isServer || ballsInMovement) return;
    HideAllControllers();
    movingWhiteBall = true;
    // Before the break the cue ball may be placed only in a limited area, so its border is shown
    // here and on the opponent's screen.
    if (!GM().ballsStriked()) {
        whiteBallLimitsVisible = true;
        if (IsOnline() && send.WhiteBallLimit) send.WhiteBallLimit(true);
    } else {
        kLog.Info("---------RaiseEvent 17---------");
    }
}

// Moves the cue ball under the finger. A refused point leaves the ball at its last good place, so
// a drag across another ball jumps over it when the finger comes out on the far side.
void Snooker_CueController::Mouse_Drag(ui::Vec2 pointer) {
    Snooker_GameManager& gm = GM();
    if (!gm.match.hasCueInHand || !isServer || !movingWhiteBall) return;
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    const ui::Vec2 world = ToWorld(pointer);
    const std::vector<TablePoint> balls = spawn.ObjectBalls(true);
    if (TooCloseToAnyBall({world.x, world.y}, balls)) return;
    const TablePoint target = ClampToArea({world.x, world.y}, PlacementArea(gm.ballsStriked()));
    // Tested again because clamping moves the point: a finger outside the area is pulled back to
    // its edge, where a ball may be lying.
    if (TooCloseToAnyBall(target, balls)) return;
    spawn.table->PlaceBall(kCueBall, target.x, target.y);
    if (IsOnline() && send.WhiteBallPosition) send.WhiteBallPosition({target.x, target.y, kBallPlaneZ});
}

// Ends the carrying but not the ball in hand: hasCueInHand stays set, so the ball can be picked up
// again before the shot.
void Snooker_CueController::Mouse_Up() {
    if (!GM().match.hasCueInHand || !movingWhiteBall) return;
    Later(0.5f, [this] { ShowAllControllers(); });
    movingWhiteBall = false;
    whiteBallLimitsVisible = false;
    if (IsOnline() && send.WhiteBallLimit) send.WhiteBallLimit(false);
}

void Snooker_CueController::R_WhiteBallLimit(bool isShow) {
    if (isServer) return;
    whiteBallLimitsVisible = isShow;
    if (isShow) HideAllControllers();
    else Later(0.5f, [this] { ShowAllControllers(); });
}

void Snooker_CueController::R_WhiteBallPosition(protocol::Vector3 pos) {
    if (isServer || !Finite(pos)) return;
    // The cue ball goes where the shooter's device put it, without a second check against the area
    // or the other balls.
    Snooker_SpawnBallsScript::Instance->table->PlaceBall(kCueBall, pos.x, pos.y);
    HideAllControllers();
}

// The pocket call.

void Snooker_CueController::callPocket() {
    ShowMessage(Texts::callPocket);
    callPocketsShown.fill(true);
}

void Snooker_CueController::PocketPressed(int number) {
    Snooker_GameManager& gm = GM();
    // Pockets count from 1 here but from 0 in callPocketsShown and on the wire: pocket 3 is sent
    // as 2, and R_CallPocked adds the 1 again. A press counts only while its button is shown.
    if (number < 1 || number > kPocketCount || !callPocketsShown[static_cast<std::size_t>(number - 1)]) return;
    kLog.Info("Called " + std::to_string(number) + " pocket");
    if (CheckCallPocket(gm.match, gm.match.playerTurn, number) == IntentCheck::Legal)
        gm.match = ApplyCallPocket(gm.match, gm.match.playerTurn, number);
    calledPocketMark = number;
    calledPocketMarkOpponent = false;
    hidePocketButtons();
    if (IsOnline() && !gm.gamePaused) {
        if (send.CallPocket) send.CallPocket(number - 1);
        SendCuePose();
    }
}

void Snooker_CueController::R_CallPocked(int index) {
    if (isServer) return;
    ShowMessage(GM().nameOpponent + " " + Texts::opponentCalledPocket);
    calledPocketMark = index + 1;
    calledPocketMarkOpponent = true;
}

// The watcher's replay of the shooter's stream.

void Snooker_CueController::R_FirstShot(const wire::ShotImpulse& shot) {
    if (isServer) return;
    // The impulse is used for the sound alone; the balls follow the snapshots. An unusable force
    // makes the shot silent but does not stop it from being watched.
    replayShotVolume_ = Finite(shot.force) ? Speed(shot.force) / 1.8f : 0;
    replayBuffer_.clear();
    replayStarted_ = false;
    received_ = 0;
    watchingShot_ = true;
    finalSeen_ = false;
}

void Snooker_CueController::StartReplay() {
    PlayTableSound(audioSources.back(), replayShotVolume_);
    if (Clocks()) Clocks()->stopSound();
    replayStarted_ = true;
    // Phase 1 is the one that lays a snapshot, so the first is shown on the very next replay step.
    replayPhase_ = 1;
    ballsInMovement = true;
    HideAllControllers();
}

void Snooker_CueController::R_PosVelAng(const wire::Snapshot& snapshot) {
    if (isServer || !watchingShot_ || !Finite(snapshot)) return;
    GM().stopTimer = true;
    if (!snapshot.moving) {
        // The shooter's table has come to rest: a shot too short for the usual lead is shown
        // from what came; one with nothing to show ends on the server's table at once.
        finalSeen_ = true;
        if (!replayStarted_ && !replayBuffer_.empty()) StartReplay();
        if (!replayStarted_) FinishWatching();
        return;
    }
    replayBuffer_.push_back(snapshot);
    // received_ counts arrivals and not what is left in the buffer, so equality starts the replay
    // once per shot. A shot of 12 snapshots does not get this far and is started by the final one
    // above.
    if (++received_ == kReplayStart) StartReplay();
}

// Clearing watchingShot_ first decides who lays the verdict: a table already here is laid now, and
// a later one is laid by R_Table on arrival.
void Snooker_CueController::FinishWatching() {
    watchingShot_ = false;
    replayStarted_ = false;
    ballsInMovement = false;
    replayBuffer_.clear();
    if (pendingTable_) LayPendingTable();
}

void Snooker_CueController::ReplayStep() {
    if (!replayStarted_) return;
    // The phase moves on even when the buffer is empty. The world then runs on from the last known
    // speeds, and the next try comes 16 steps later.
    if (replayPhase_ == 1 && !replayBuffer_.empty()) {
        const wire::Snapshot s = replayBuffer_.front();
        replayBuffer_.erase(replayBuffer_.begin());
        physics::scenarios::PoolTable& table = *Snooker_SpawnBallsScript::Instance->table;
        for (int n = 0; n < kBallCount && n < static_cast<int>(s.balls.size()); ++n) {
            // A ball this table has already seen drop is left alone, or an older snapshot would
            // put it back into play.
            if (table.Potted(n)) continue;
            const wire::BallMotion& m = s.balls[static_cast<std::size_t>(n)];
            physics::Body& ball = table.Ball(n);
            // Only the place on the cloth is taken over. Height is forced to that of a lying ball
            // and vertical speed to zero, so the balls stay in the plane.
            ball.ResetTo({{m.position.x, m.position.y, PoolTable::kBallZ}, {}});
            ball.SetLinearVelocity({m.velocity.x, m.velocity.y, 0});
            ball.SetAngularVelocity({m.angularVelocity.x, m.angularVelocity.y, m.angularVelocity.z});
        }
    }
    // Counts 1 to 15, then 0, then 1 again: 16 steps between snapshots, matching the rate at which
    // the shooter sends them.
    replayPhase_ = (replayPhase_ + 1) % kSnapshotPhases;
    // All three must hold: the shooter has finished, nothing is left to show, and the balls have
    // also stopped here. Ending sooner would make the balls jump to the server's table.
    if (finalSeen_ && replayBuffer_.empty() && Snooker_SpawnBallsScript::Instance->TableAtRest()) FinishWatching();
}

// The server's verdict.

void Snooker_CueController::R_Table(const wire::Table& table) {
    // A newer table replaces one still waiting, and its waiting time begins afresh.
    pendingTable_ = table;
    waitingTable_ = 0;
    // A refused intent, a time-out and a shot this device is not showing are laid at once;
    // a shot still rolling here, or still being replayed, is laid when it has come to rest.
    const bool showing = isServer ? ballsInMovement : watchingShot_;
    if (!table.refused.empty() || table.steps == 0 || !showing) LayPendingTable();
}

void Snooker_CueController::LayPendingTable() {
    if (!pendingTable_) return;
    const wire::Table table = *pendingTable_;
    // Taken out before it is laid, so the same packet cannot be laid twice.
    pendingTable_.reset();
    Snooker_GameManager& gm = GM();
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    ballsInMovement = false;
    // A table can also be laid in mid-shot after the long wait. Clearing these flags ends the shot
    // and the replay, so EndOfShot does not close it a second time.
    dataSent = false;
    replayBuffer_.clear();
    replayStarted_ = false;
    watchingShot_ = false;
    // potedBalls gives the state of the whole table, while potted further down is used just to
    // hide icons. The range test guards the array index against a number that is no object ball.
    std::array<bool, kBallCount> potted{};
    for (int ball : table.potedBalls)
        if (IsObjectBall(ball)) potted[static_cast<std::size_t>(ball)] = true;
    spawn.LayBalls(table.balls, potted);

    const bool hadTypes = gm.match.playersHaveTypes;
    MatchState& m = gm.match;
    for (int n = 1; n < kBallCount; ++n) m.poted[static_cast<std::size_t>(n)] = potted[static_cast<std::size_t>(n)];
    m.ballsStriked = table.ballsStriked;
    m.winner = table.winner.empty() ? 0 : SeatOf(table.winner);
    // Empty ids mean "not told" for the shooter, who then stays as before, but "none" for the
    // winner and the owner of the solids.
    if (!table.playerToShoot.empty()) m.playerTurn = SeatOf(table.playerToShoot);
    m.playersHaveTypes = !table.solidsOwner.empty();
    // ownSolids speaks of the player about to shoot, not of this user. If A owns the solids it is
    // true on A's turn and false on B's, so it must be worked out after every table.
    m.ownSolids = m.playersHaveTypes && table.solidsOwner == table.playerToShoot;
    m.hasCueInHand = table.cueInHand;
    if (!table.refused.empty()) {
        // The server took nothing of it: the table is as it says and the turn goes on, with
        // the pocket call made for it.
        kLog.Warning("refused by the server: " + table.refused);
        // Only the shooter gets the cue and the running clock back. ResetTurnFlags is not called,
        // so the chosen spin survives the refusal.
        if (table.playerToShoot == gm.idMy && !IsOver(m)) {
            isServer = true;
            shotMyTurnDone = false;
            gm.stopTimer = false;
            ballHandVisible = m.hasCueInHand;
            canShowControllers = true;
            Later(0.5f, [this] { ShowAllControllers(); });
            if (Power()) Power()->Show(true);
        }
        return;
    }
    m.calledPocketID = 0;
    // Set to true when no call is due. This lets Aim stream the pose and keeps setMyTurn from
    // waiting for a pocket.
    m.calledPocket = !PocketCallDue(m);

    for (int ball : table.potted)
        if (ball != kEightBall && Rack()) Rack()->hidePotedBall(ball - 1);
    if (!hadTypes && m.playersHaveTypes && Rack()) Rack()->showPotedBalls(gm.ownSolids());
    const bool iShot = table.shooter == gm.idMy;
    gm.faultMessage = table.faultMessage;
    if (iShot && !IsOver(m) && !table.faultMessage.empty() && table.faultMessage != Texts::runOutOfTime)
        PlayTableSound(tableAudioSources[kFoulSound]);
    // Only the controls go here; the banner and the closing sound come with R_GameFinish.
    if (IsOver(m)) {
        HideAllControllers();
        ballHandVisible = false;
    } else if (table.playerToShoot == gm.idMy) {
        // The turn message appears only when the turn comes over from the opponent; a shooter who
        // goes on does not need it.
        setMyTurn(!iShot);
    } else {
        setOpponentTurn();
    }
    // The fault text comes after the turn's own message, so it is the one the bubble keeps.
    if (table.faultMessage == Texts::runOutOfTime) {
        if (!iShot) ShowMessage(gm.nameOpponent + " " + Texts::runOutOfTime);
    } else if (!table.faultMessage.empty()) {
        ShowMessage(iShot ? table.faultMessage : FaultTextForOpponent(table.faultMessage, gm.nameOpponent));
    }
}

// A true flag means that the opponent has won, so the banner shows a loss on this device.
void Snooker_CueController::R_GameFinish(bool isOpponent) {
    PlayTableSound(tableAudioSources[kGameOverSound]);
    HideAllControllers();
    ballHandVisible = false;
    bannerShown = true;
    bannerLost = isOpponent;
    GM().iWon = !isOpponent;
    GM().stopTimer = true;
    if (Power()) Power()->Show(false);
}

void Snooker_CueController::R_Start(const wire::Start& start) {
    Snooker_SpawnBallsScript& spawn = *Snooker_SpawnBallsScript::Instance;
    spawn.LayBalls(start.balls, {});
    // StartGame reads roomOwner to choose the breaker and the first clock, so this packet must be
    // handled before it.
    GM().roomOwner = start.breaker == GM().idMy;
}

// ---------------------------------------------------------------------------------------------
// Touch areas

void Snooker_TouchArea::OnPointerDown(ui::PointerEventData&) {
    if (auto* cue = Snooker_CueController::Instance.get()) {
        cue->displayTouched = true;
        // Touching the cloth discards any power left over, unless a finger is holding the power
        // bar at that moment.
        if (Power() && !Power()->mouseDown) cue->steps = 0;
    }
}

void Snooker_TouchArea::OnPointerUp(ui::PointerEventData&) {
    if (auto* cue = Snooker_CueController::Instance.get()) {
        cue->displayTouched = false;
        cue->canRun = true;
    }
}

void Snooker_TouchArea::OnDrag(ui::PointerEventData& e) {
    if (auto* cue = Snooker_CueController::Instance.get()) cue->Aim(e.delta, e.position);
}

void Snooker_BallHand::LateUpdate() {
    auto* cue = Snooker_CueController::Instance.get();
    auto* spawn = Snooker_SpawnBallsScript::Instance.get();
    auto* rect = gameObject().GetComponent<ui::RectTransform>();
    if (!cue || !spawn || !rect) return;
    // The handle takes touches only while the hand is offered; otherwise it would catch drags
    // meant for aiming near the cue ball.
    if (auto* image = gameObject().GetComponent<ui::Image>()) image->raycastTarget = cue->ballHandVisible;
    const TablePoint p = spawn->BallAt(kCueBall);
    const ui::Vec2 screen = TableCamera().WorldToScreenPoint({p.x, p.y});
    const ui::Canvas* canvas = gameObject().GetComponent<ui::Image>()->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    // Screen pixels become canvas units: 600 pixels at a scale factor of 2 are 300 units.
    rect->anchoredPosition = {screen.x / scale, screen.y / scale};
}

void Snooker_BallHand::OnPointerDown(ui::PointerEventData&) {
    if (auto* cue = Snooker_CueController::Instance.get(); cue && cue->ballHandVisible) cue->Mouse_Down();
}

void Snooker_BallHand::OnDrag(ui::PointerEventData& e) {
    if (auto* cue = Snooker_CueController::Instance.get(); cue && cue->ballHandVisible) cue->Mouse_Drag(e.position);
}

// The finger lifts where it last was: that is where the ball goes.
void Snooker_BallHand::OnPointerUp(ui::PointerEventData& e) {
    auto* cue = Snooker_CueController::Instance.get();
    if (!cue || !cue->ballHandVisible) return;
    cue->Mouse_Drag(e.position);
    cue->Mouse_Up();
}

// ---------------------------------------------------------------------------------------------
// Power

float Snooker_ShotPowerScript::SliderY() const {
    auto* rect = cue ? cue->GetComponent<ui::RectTransform>() : nullptr;
    // Without a slider this reports the rest position, which reads as no pull.
    return rect ? rect->anchoredPosition.y : initialY;
}

void Snooker_ShotPowerScript::MoveCue(float y) {
    if (auto* rect = cue ? cue->GetComponent<ui::RectTransform>() : nullptr) rect->anchoredPosition.y = y;
    // A hundredth of the way down counts half a hundredth of a table unit: 40 units of slider pull
    // the drawn cue back by 0.2, and 100 or more by the limit of 0.5.
    if (auto* c = Snooker_CueController::Instance.get()) c->cuePullBack = std::min(0.5f, (initialY - y) * 0.5f / 100);
}

void Snooker_ShotPowerScript::Show(bool show) {
    // visible changes even when there is nothing to animate, since OnPointerUp tests it. The slide
    // starts only on a real change, and the running one is stopped first so that two do not set x
    // at once.
    const bool changed = show != visible;
    visible = show;
    auto* rect = mainObject ? mainObject->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect || !changed) return;
    ui::tween::Kill(*rect);
    ui::tween::Value(*rect, rect->anchoredPosition.x, show ? shownX : hiddenX, 0.3f, [rect](float x) { rect->anchoredPosition.x = x; })
        .SetEase(show ? ui::Ease::OutBack : ui::Ease::InQuad);
}

void Snooker_ShotPowerScript::OnPointerDown(ui::PointerEventData& e) {
    mouseDown = true;
    const ui::Canvas* canvas = cue ? cue->GetComponent<ui::Image>()->canvas() : nullptr;
    // The pull is measured from where the finger went down, so the slider does not jump to the
    // finger.
    pressY_ = e.position.y / (canvas ? canvas->scaleFactor() : 1);
    deactivateDone = false;
    if (auto* c = Snooker_CueController::Instance.get()) c->ballHandVisible = false;
}

void Snooker_ShotPowerScript::OnDrag(ui::PointerEventData& e) {
    auto* c = Snooker_CueController::Instance.get();
    if (!mouseDown || deactivateDone || !c || !c->isServer) return;
    const ui::Canvas* canvas = cue ? cue->GetComponent<ui::Image>()->canvas() : nullptr;
    const float y = e.position.y / (canvas ? canvas->scaleFactor() : 1);
    MoveCue(aim::SliderPosition(initialY, endY, y - pressY_));
    if (c->IsOnline() && c->send.CuePose) c->Aim({0, 0}, e.position);
}

void Snooker_ShotPowerScript::OnPointerUp(ui::PointerEventData& e) {
    auto* c = Snooker_CueController::Instance.get();
    // The pull is where the finger lifts.
    OnDrag(e);
    // Set only after the last drag, because OnDrag refuses to move once it is true.
    deactivateDone = true;
    if (!c || Snooker_GameManager::Instance().stopTimer || !c->isServer || !visible) {
        // resetCue works only while mouseDown is set, so it must run before the next line clears
        // it.
        resetCue();
        mouseDown = false;
        return;
    }
    // The slider is read before MoveCue puts it back below. Zero steps means no shot: the cue
    // returns and the turn goes on.
    c->steps = aim::PowerSteps(SliderY(), initialY, endY);
    if (c->steps > 0) {
        c->shouldShot = c->startShoot = true;
        c->cueVisible = false;
        Show(false);
    }
    MoveCue(initialY);
    if (c) c->cuePullBack = 0;
    mouseDown = false;
}

void Snooker_ShotPowerScript::resetCue() {
    if (!mouseDown) return;
    MoveCue(initialY);
    if (auto* c = Snooker_CueController::Instance.get()) c->cuePullBack = 0;
}

// ---------------------------------------------------------------------------------------------
// Spin

aim::Vec2 Snooker_SpinController::PointerInKnobUnits(ui::Vec2 screen) const {
    auto* rect = gameObject().GetComponent<ui::RectTransform>();
    const ui::Canvas* canvas = gameObject().GetComponent<ui::Image>()->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    const ui::Rect r = rect ? rect->WorldRect() : ui::Rect{};
    const ui::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return {(screen.x - centre.x) / scale / unitsToCanvas, (screen.y - centre.y) / scale / unitsToCanvas};
}

// The one place where the user's spin is set: it limits the knob, moves both markers and writes
// the offset that Strike adds to the contact point.
void Snooker_SpinController::SetKnob(aim::Vec2 p) {
    knob = aim::ClampSpin(p, {0, 0});
    if (auto* rect = circle1 ? circle1->GetComponent<ui::RectTransform>() : nullptr)
        rect->anchoredPosition = {knob.x * unitsToCanvas, knob.y * unitsToCanvas};
    if (auto* rect = circle2 ? circle2->GetComponent<ui::RectTransform>() : nullptr)
        rect->anchoredPosition = {knob.x * unitsToCanvas * markerScale, knob.y * unitsToCanvas * markerScale};
    if (auto* c = Snooker_CueController::Instance.get()) c->trickShotAdd = aim::SpinOffset(knob);
}

void Snooker_SpinController::Open() {
    auto* c = Snooker_CueController::Instance.get();
    // Spin can be chosen only by the shooter and before the strike; a change after it would no
    // longer affect the shot.
    if (!c || !c->isServer || c->shotMyTurnDone || !GM().gameStarted) return;
    c->spinShowed = true;
    if (panel) panel->SetActive(true);
}

void Snooker_SpinController::OnPointerDown(ui::PointerEventData& e) {
    auto* c = Snooker_CueController::Instance.get();
    if (!c || !c->isServer) return;
    mouseDown = true;
    SetKnob(PointerInKnobUnits(e.position));
}

void Snooker_SpinController::OnDrag(ui::PointerEventData& e) {
    auto* c = Snooker_CueController::Instance.get();
    if (!mouseDown || !c || !c->isServer) return;
    SetKnob(PointerInKnobUnits(e.position));
    if (c->IsOnline() && c->send.SpinPosition) c->send.SpinPosition({knob.x, knob.y, 0});
}

void Snooker_SpinController::OnPointerUp(ui::PointerEventData&) { hideController(); }

// Closing the panel keeps the knob where it is, so the chosen spin holds until the next turn
// resets it. With the panel closed this does nothing, which lets TimedOut call it freely.
void Snooker_SpinController::hideController() {
    auto* c = Snooker_CueController::Instance.get();
    if (!c || !c->spinShowed) return;
    mouseDown = false;
    c->spinShowed = false;
    if (panel) panel->SetActive(false);
}

void Snooker_SpinController::resetPositions() { SetKnob({0, 0}); }

// Shows the opponent's spin on the markers without touching trickShotAdd: the watcher's balls
// follow the snapshots, and the offset belongs to this device's own next strike.
void Snooker_SpinController::changePositionOpponent(aim::Vec2 pos) {
    knob = aim::ClampSpin(pos, {0, 0});
    if (auto* rect = circle1 ? circle1->GetComponent<ui::RectTransform>() : nullptr)
        rect->anchoredPosition = {knob.x * unitsToCanvas, knob.y * unitsToCanvas};
    if (auto* rect = circle2 ? circle2->GetComponent<ui::RectTransform>() : nullptr)
        rect->anchoredPosition = {knob.x * unitsToCanvas * markerScale, knob.y * unitsToCanvas * markerScale};
}

}  // namespace SNOOKER
