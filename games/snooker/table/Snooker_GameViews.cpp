/*
 * Drives what surrounds the table: turn clocks, message bubble, player badges, potted-ball icons
 * and result screens. Each frame the clock controller shows held messages that have come due,
 * closes an expired bubble and then runs the clock of the side to move. A spent turn goes to the
 * cue controller, and a spent chess clock goes out as a finish claim. resetTimers opens the next
 * turn by refilling both clocks and clearing stopTimer, the flag in Snooker_GameManager that halts
 * them. The result coroutines wait, play a sound, clear a practice match and then choose the
 * screen.
 */
#include "games/snooker/table/Snooker_GameViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "games/snooker/rules/Snooker_StaticStrings.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_Table.h"
#include "match/contexts/Global_Snooker.h"
#include "match/ingame/ChatLine.h"
#include "match/ingame/InGameFrame.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Tween.h"

namespace SNOOKER {
namespace {

namespace Texts = Snooker_StaticStrings;
const engine::Logger kLog("SNOOKER");

Snooker_GameManager& GM() { return Snooker_GameManager::Instance(); }
// Eight players make a cup: RunClock then adds the chess clocks, and the result coroutines lead to
// the tournament scene instead of a prize screen, except after a loss before the final.
bool IsCupGame() { return Global::MaxPlayers == 8; }

void PlaySound(const std::vector<std::shared_ptr<engine::audio::AudioClip>>& clips, std::size_t index) {
    // An index past the list or an empty slot plays nothing, so a scene may leave clips out.
    if (index < clips.size() && clips[index] && CommonSoundManager::Instance)
        CommonSoundManager::Instance->Play_Effect({clips[index]}, false);
}

// Whole minutes and seconds, "02:59".
std::string ChessClock(float seconds) {
    // The cast drops the fraction, so 179.9 reads "02:59", and a clock that has run below zero
    // reads "00:00".
    const int whole = std::max(0, static_cast<int>(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// Clocks and bubble

void Snooker_GameControllerScript::Awake() {
    Instance = this;
    auto& tick = AddSound(gameObject(), "snooker_time_tick", 0.5f);
    tick.loop = true;
    audioSources = {&tick};
}

void Snooker_GameControllerScript::stopSound() {
    // Clearing the flag lets RunClock start the tick again in the next turn.
    timeSoundsStarted = false;
    if (!audioSources.empty() && audioSources[0]) audioSources[0]->Stop();
}

void Snooker_GameControllerScript::Start() {
    Snooker_GameManager& gm = GM();
    playerTime = gm.playerTime;
    auto* top = Snooker_GameTopViewManager::Instance.get();
    if (top && top->PLAYER_MY && top->PLAYER_OPPONENT) {
        if (Global::IsMultiMode) {
            top->PLAYER_MY->ID = gm.idMy;
            top->PLAYER_OPPONENT->ID = gm.idOpponent;
        } else {
            top->PLAYER_MY->ID = top->PLAYER_OPPONENT->ID = "";
            if (top->PLAYER_MY->TXT_Name) top->PLAYER_MY->TXT_Name->text = Texts::offlineModePlayer1Name;
            if (top->PLAYER_OPPONENT->TXT_Name) top->PLAYER_OPPONENT->TXT_Name->text = Texts::offlineModePlayer2Name;
        }
    }
    // Practice opens with Player 1, whatever roomOwner says. currentImage 1 stands for the own
    // clock or Player 1's, 2 for the other side's.
    const bool iBreak = gm.roomOwner || !Global::IsMultiMode;
    showMessage(iBreak ? std::string(Texts::youAreBreaking) : gm.nameOpponent + " " + Texts::opponentIsBreaking);
    currentImage = iBreak ? 1 : 2;
}

void Snooker_GameControllerScript::Update() {
    const float now = engine::Time::time();
    // The index stays put after an erase, because the next entry has moved into its place. The
    // text is copied first, since the erase destroys the entry. When several entries are due in
    // one frame, the last of them stays in the bubble.
    for (std::size_t i = 0; i < held_.size();) {
        if (held_[i].due > now) {
            ++i;
            continue;
        }
        const std::string text = held_[i].text;
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        Show(text);
    }
    // A negative hideAt_ means that no closing time is set, as during the waiting count.
    if (hideAt_ >= 0 && now >= hideAt_) hideBubble();
    Snooker_GameManager& gm = GM();
    playerTime = gm.playerTime;
    if (!gm.gameStarted || gm.stopTimer) return;
    RunClock(currentImage == 1 ? imageClock1 : imageClock2, currentImage == 1);
}

void Snooker_GameControllerScript::RunClock(engine::ui::Image* clock, bool own) {
    if (!clock) return;
    Snooker_GameManager& gm = GM();
    // The fill runs from 1 to 0 in playerTime seconds: with 60, a frame of 0.6 seconds takes off
    // 0.01.
    clock->fillAmount = std::max(0.0f, clock->fillAmount - engine::Time::deltaTime() / playerTime);
    const bool online = Global::IsMultiMode;
    // Out of time while the other side is unheard: the owner's chess clock is spent instead.
    if (clock->fillAmount <= 0 && online && gm.gamePaused) {
        (own ? totalclock1 : totalclock2) = 0;
        // Leaving here keeps the time-out below from firing during the pause, and stopTimer stays
        // down. Once the pause ends, the next frame goes on, and in a cup game RunChessClock then
        // meets the spent clock.
        return;
    }
    if (online && IsCupGame() && RunChessClock(own)) return;
    // With a turn of 60 seconds the tick starts in the last 15. The flag starts it once per turn,
    // and online the opponent's turn stays silent.
    if (clock->fillAmount < 0.25f && !timeSoundsStarted && (own || !online)) {
        timeSoundsStarted = true;
        PlayTableSound(audioSources.empty() ? nullptr : audioSources[0]);
    }
    if (clock->fillAmount > 0) return;
    stopSound();
    // Raised before TimedOut, so the next frame does not time the same turn out again, and a
    // resetTimers call made during TimedOut would keep its effect.
    gm.stopTimer = true;
    auto* cue = Snooker_CueController::Instance.get();
    if (own || !online) {
        if (cue) cue->TimedOut();
    } else {
        // The opponent's own device times its turn out and the server hands it over.
        showMessage(gm.nameOpponent + " " + Texts::runOutOfTime);
    }
}

// Returns true when a chess clock is spent and the finish has been claimed, which also ends
// RunClock's work for that frame. Each device counts down its own clock only; the other side's
// figure comes in by packet.
bool Snooker_GameControllerScript::RunChessClock(bool own) {
    auto* top = Snooker_GameTopViewManager::Instance.get();
    Snooker_Avartar_Controller* badge = top ? (own ? top->PLAYER_MY : top->PLAYER_OPPONENT) : nullptr;
    const float scale = engine::Time::timeScale();
    // Dividing by the time scale gives real seconds: at a scale of 2, a deltaTime of 0.04 counts
    // as 0.02. At a scale of 0 the division is impossible, so the unscaled time is taken.
    if (own) totalclock1 -= scale > 0 ? engine::Time::deltaTime() / scale : engine::Time::unscaledDeltaTime();
    const float left = own ? totalclock1 : totalclock2;
    if (badge && badge->TXT_PlayingTime) badge->TXT_PlayingTime->text = ChessClock(left);
    if (left <= 0) {
        // The server ends the game on its own chess clocks; this is the device's claim.
        GM().stopTimer = true;
        // The argument says whether this device's player wins, so an own clock at zero claims a
        // loss. stopTimer, raised just before, keeps the claim from being repeated every frame.
        if (auto* cue = Snooker_CueController::Instance.get(); cue && cue->send.GameFinish) cue->send.GameFinish(!own);
        return true;
    }
    // Compares whole seconds, so the clock is sent about once a second rather than every frame.
    if (own && static_cast<int>(totalclock1) != myclock_int) {
        myclock_int = static_cast<int>(totalclock1);
        if (sendTotalClock) sendTotalClock(myclock_int);
    }
    return false;
}

// Both clocks are refilled, but only the one named by currentTimer runs, 1 or 2 as in
// currentImage. Online, only the own turn is announced; practice names either player. Clearing
// stopTimer is what sets the clock going again.
void Snooker_GameControllerScript::resetTimers(int currentTimer, bool showMessageBool) {
    stopSound();
    if (imageClock1) imageClock1->fillAmount = 1;
    if (imageClock2) imageClock2->fillAmount = 1;
    currentImage = currentTimer;
    if (Global::IsMultiMode) {
        if (currentTimer == 1 && showMessageBool) showMessage("It's your turn");
    } else if (showMessageBool) {
        showMessage(std::string(currentTimer == 2 ? Texts::offlineModePlayer2Name : Texts::offlineModePlayer1Name) + " turn");
    }
    GM().stopTimer = false;
}

void Snooker_GameControllerScript::showMessage(const std::string& message) {
    const float now = engine::Time::time();
    const float elapsed = now - messageTime_;
    // With a message shown at 10, calls at 12 and 13 are both held until 16. The bubble closes at
    // 15, so each shown text has had its five seconds before a held one replaces it.
    if (elapsed > 6) return Show(message);
    // Held back until six seconds after the message shown last.
    held_.push_back({now + 6 - elapsed, message});
}

void Snooker_GameControllerScript::Show(const std::string& text) {
    if (messageBubbleText) messageBubbleText->text = text;
    bubbleHiding_ = false;
    if (messageBubble) {
        messageBubble->SetActive(true);
        if (auto* rect = messageBubble->GetComponent<engine::ui::RectTransform>()) {
            // Stops a shrink begun by hideBubble, whose end would switch the freshly opened bubble
            // off.
            engine::ui::tween::Kill(*rect);
            rect->SetLocalScale({0.6f, 0.6f});
            engine::ui::tween::Scale(*rect, {1, 1}, 0.25f).SetEase(engine::ui::Ease::OutBack);
        }
    }
    messageTime_ = engine::Time::time();
    if (text.find(Texts::waitingForOpponent) == std::string::npos) {
        hideAt_ = messageTime_ + 5;
        return;
    }
    // The waiting text stays up, counting down, until the opponent is back or gone.
    hideAt_ = -1;
    waitingOpponentTime = Texts::netDisconnectTimeout;
    // Two counts running side by side would both take from waitingOpponentTime.
    if (waitingCount_.IsRunning()) StopCoroutine(waitingCount_);
    waitingCount_ = StartCoroutine(WaitingCount());
}

engine::Routine Snooker_GameControllerScript::WaitingCount() {
    Snooker_GameManager& gm = GM();
    // Ends when the count is used up, the opponent is heard again, or the opponent is known to
    // have left. Each round waits two seconds and takes one off, so a count of 45 can last about
    // 90 seconds.
    while (waitingOpponentTime > 0 && !gm.opponentActive && !gm.opponentDisconnected) {
        co_await engine::WaitForSeconds{2};
        waitingOpponentTime -= 1;
        // A text saying that someone disconnected from the room is left standing; otherwise the
        // running count is written over whatever the bubble holds.
        if (!gm.opponentDisconnected && messageBubbleText &&
            messageBubbleText->text.find("disconnected from room") == std::string::npos)
            messageBubbleText->text =
                std::string(Texts::waitingForOpponent) + " " + std::to_string(static_cast<int>(waitingOpponentTime));
    }
    // A count left standing would tell of a wait that is over.
    if (ShownText().starts_with(Texts::waitingForOpponent)) hideBubble();
}

void Snooker_GameControllerScript::hideBubble() {
    // Clears the closing time first, so Update does not call this again every frame. bubbleHiding_
    // marks the shrink as under way until Show reopens the bubble.
    hideAt_ = -1;
    if (!messageBubble || bubbleHiding_) return;
    bubbleHiding_ = true;
    auto* rect = messageBubble->GetComponent<engine::ui::RectTransform>();
    if (!rect) return messageBubble->SetActive(false);
    engine::ui::tween::Kill(*rect);
    engine::GameObject* bubble = messageBubble;
    engine::ui::tween::Scale(*rect, {0, 0}, 0.2f).SetEase(engine::ui::Ease::InQuad).OnComplete([bubble] { bubble->SetActive(false); });
}

std::string Snooker_GameControllerScript::ShownText() const {
    // A bubble on its way out no longer tells anything.
    if (!messageBubble || !messageBubble->activeSelf() || bubbleHiding_ || !messageBubbleText) return {};
    return messageBubbleText->text;
}

// ---------------------------------------------------------------------------------------------
// Badges and top bar

void Snooker_Avartar_Controller::Update() {
    // A badge without an ID keeps the name written to it elsewhere.
    if (ID.empty()) return;
    DownloadPlayerInfoManager* cache = DownloadPlayerInfoManager::Instance.get();
    if (ID == Global::UserId) {
        if (TXT_Name) TXT_Name->text = Global::UserName;
        return;
    }
    if (!cache) return;
    // An unknown player is asked for on each frame until loaded, and the badge keeps its old name
    // meanwhile. The lookup with at() below relies on this check, since it throws for a missing
    // key.
    if (!cache->IsLoaded(ID)) {
        cache->Insert_PlayerID(ID);
        return;
    }
    const std::string& nickname = cache->PlayerInfoDic.at(ID)[0];
    if (TXT_Name) TXT_Name->text = nickname;
    // The bubble's texts name the opponent as this badge does.
    if (ID == GM().idOpponent && !nickname.empty()) GM().nameOpponent = nickname;
}

void Snooker_Avartar_Controller::Connected() {
    // Disconnected is final for a badge: once IsActive is down, neither Connected nor Reconnecting
    // changes it, and SeatActive reports the seat as gone.
    if (!IsActive) return;
    if (TXT_Status) TXT_Status->text = "<color=lime>Connected</color>";
    if (IMG_Reconnecting) IMG_Reconnecting->SetActive(false);
}

void Snooker_Avartar_Controller::Reconnecting() {
    if (!IsActive) return;
    if (TXT_Status) TXT_Status->text = "<color=yellow>Reconnecting</color>";
    if (IMG_Reconnecting) IMG_Reconnecting->SetActive(true);
}

void Snooker_Avartar_Controller::Disconnected() {
    IsActive = false;
    if (TXT_Status) TXT_Status->text = "<color=yellow>Disconnected</color>";
    if (IMG_Reconnecting) IMG_Reconnecting->SetActive(false);
}

void Snooker_Avartar_Controller::Show_Message(const std::string& message) {
    if (!ChatItem) return;
    ChatItem->SetProperties(message);
    // A message holding a "<sprite" tag is drawn at 50, plain text at 25.
    if (ChatItem->TXTPRO) ChatItem->TXTPRO->fontSize = message.find("<sprite") != std::string::npos ? 50.0f : 25.0f;
}

int Snooker_GameTopViewManager::getPrize_1vs1() { return prize::NetPrize(Global::MaxPlayers, Global::BetPlace); }

void Snooker_GameTopViewManager::Start() {
    if (IMG_CUP) IMG_CUP->SetActive(false);
    if (!Global::IsMultiMode) {
        if (BTN_CHAT) BTN_CHAT->interactable = false;
        if (BTN_EMOJI) BTN_EMOJI->interactable = false;
        if (TXT_Prize) TXT_Prize->text = "Practice";
    } else if (Global::MaxPlayers == 2) {
        if (TXT_Prize) TXT_Prize->text = "₦" + std::to_string(getPrize_1vs1());
    } else {
        if (IMG_CUP) IMG_CUP->SetActive(true);
        const int round = Global_Snooker::TOURNAMENT_Round;
        // A round outside 1 to 3 leaves the prize text as it was.
        if (TXT_Prize && round >= 1 && round <= 3)
            TXT_Prize->text = round == 1 ? "QUARTER FINAL" : round == 2 ? "SEMI FINAL" : "FINAL";
    }
}

void Snooker_GameTopViewManager::Update() {
    if (!PLAYER_MY || !PLAYER_MY->TXT_Status || !Global::IsMultiMode) return;
    // Written every frame online, so the own status follows Global::IsOnline over anything
    // Connected or Reconnecting put there.
    PLAYER_MY->TXT_Status->text = Global::IsOnline ? "<color=lime>Connected</color>" : "<color=yellow>Disonnected</color>";
}

// ---------------------------------------------------------------------------------------------
// Potted-ball icons

void Snooker_ChangeBallsMessageText::Awake() {
    // Instance is set before the object is switched off, so showPotedBalls can still find it and
    // call Play.
    Instance = this;
    gameObject().SetActive(false);
}

void Snooker_ChangeBallsMessageText::changeSprite() {
    if (label) label->text = other;
}

void Snooker_ChangeBallsMessageText::Play() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    // Play starts from the stripes text, so changeSprite has an effect only when called after it.
    if (label) label->text = kStripes;
    gameObject().SetActive(true);
    if (!rect || !group) return;
    engine::ui::tween::Kill(*rect);
    engine::ui::tween::Kill(*group);
    rect->SetLocalScale({0.2f, 0.2f});
    // The previous fade ended at 0, and without this a second message would be invisible.
    group->alpha = 1;
    engine::ui::tween::Scale(*rect, {1, 1}, 0.25f).SetEase(engine::ui::Ease::OutBack);
    engine::ui::tween::Fade(*group, 0, 0.3f).SetDelay(kShownSeconds).OnComplete([this] { gameObject().SetActive(false); });
}

void Snooker_PotedBallsGUIController::showPotedBalls(bool own) {
    ownSolid = own;
    potedBallsVisible = true;
    // The group message: the user's group online, the player to move's in practice.
    if (auto* message = Snooker_ChangeBallsMessageText::Instance.get()) {
        const Snooker_GameManager& gm = Snooker_GameManager::Instance();
        // In practice the player to move has solids when both comparisons agree: with player 2 to
        // move and player 1 on stripes, false == false gives true.
        const bool solids = Global::IsMultiMode ? own
                                                : (gm.offlinePlayerTurn() == 1) == gm.offlinePlayer1OwnSolid();
        message->Play();
        if (solids) message->changeSprite();
    }
    balls.emplace();
    // Solids are placed from the outer end inwards, so the count starts at the number already
    // gone. With two gone, the other five take counts 2 to 6, and the last still lands at addPos
    // from the middle.
    int cc = static_cast<int>(removedBallsSolid.size());
    auto place = [&](int index, bool solid) {
        auto& icon = (*balls)[static_cast<std::size_t>(index)];
        const auto& removed = solid ? removedBallsSolid : removedBallsStriped;
        if (std::find(removed.begin(), removed.end(), index) != removed.end()) return;
        const float c = 0.5f * static_cast<float>(cc);
        icon.x = solid ? (ownSolid ? -3 - addPos + c : 3 + addPos - c) : (ownSolid ? addPos + c : -addPos - c);
        icon.shown = true;
        ++cc;
    };
    for (int i = 0; i < 7; ++i) place(i, true);
    // Stripes go from the middle outwards, 14 first and 8 last, so their count starts at 0 and the
    // gaps fall at the outer end.
    cc = 0;
    for (int i = 0; i < 7; ++i) place(14 - i, false);
}

void Snooker_PotedBallsGUIController::hidePotedBall(int i) {
    // Index 7 belongs to neither group and has no icon in these rows; 0 to 6 are solids and 8 to
    // 14 stripes.
    if (i < 0 || i >= 15 || i == 7) return;
    potedBallNumber = i;
    // Before the groups are shown there are no icons to shrink, so the ball is noted in a list
    // that showPotedBalls leaves out when it lays them out.
    if (!balls) {
        (i < 7 ? removedBallsSolid : removedBallsStriped).push_back(i);
        return;
    }
    // Each icon closes its own gap when it has gone, so balls potted together each close theirs.
    engine::ui::tween::Value(*this, 1.0f, 0.0f, 0.5f, [this, i](float scale) {
        if (balls) (*balls)[static_cast<std::size_t>(i)].scale = scale;
    }).OnComplete([this, i] {
        if (!balls) return;
        (*balls)[static_cast<std::size_t>(i)].shown = false;
        // Set again because another ball may have changed it during the half second of shrinking,
        // and moveOtherBalls reads it.
        potedBallNumber = i;
        moveOtherBalls();
    });
}

void Snooker_PotedBallsGUIController::moveOtherBalls() {
    if (!balls) return;
    const int n = potedBallNumber;
    // Only the icons farther out than the gap move, by one spacing of 0.5 towards the middle. When
    // 11 goes, 10, 9 and 8 shift; when 3 goes, 2, 1 and 0 do.
    if (n > 6) {
        for (int k = n - 1; k >= 8; --k) (*balls)[static_cast<std::size_t>(k)].x += ownSolid ? -0.5f : 0.5f;
    } else {
        for (int k = n - 1; k >= 0; --k) (*balls)[static_cast<std::size_t>(k)].x += ownSolid ? 0.5f : -0.5f;
    }
}

void Snooker_PotedBallsGUIController::addBlackBall(bool isMy) {
    // The flags let each side get its black ball once. It is placed at addPos from the middle,
    // left for the own side and right for the opponent, where that side's innermost icon stood.
    if (isMy && !isAddBlackBall_my) {
        isAddBlackBall_my = true;
        blackBallMy = -addPos;
    } else if (!isMy && !isAddBlackBall_opponent) {
        isAddBlackBall_opponent = true;
        blackBallOpponent = addPos;
    }
}

// ---------------------------------------------------------------------------------------------
// View manager and results

void Snooker_GameViewManager::Start() {
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Music();
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("GAME", Global_Snooker::GameID);
}

void Snooker_GameViewManager::Show_Loading() {
    if (frame) frame->Show_Loading();
}
void Snooker_GameViewManager::Hide_Loading() {
    if (frame) frame->Hide_Loading();
}
void Snooker_GameViewManager::Click_Menu() {
    if (frame) frame->Show_Menu();
}
void Snooker_GameViewManager::Click_Chat() {
    if (frame) frame->Show_ChatNormal();
}
void Snooker_GameViewManager::Click_Emoji() {
    if (frame) frame->Show_ChatEmoji();
}
void Snooker_GameViewManager::Hide_AllMenuChat() {
    if (frame) frame->Hide_AllMenuChat();
}
void Snooker_GameViewManager::Show_WIN(int prize) {
    if (frame) frame->Show_Win(prize);
}
void Snooker_GameViewManager::Show_LOST(const std::vector<std::string>& winners, const std::vector<int>& prizes) {
    if (frame) frame->Show_Lost(winners, prizes);
}
void Snooker_GameViewManager::Show_UpdateRound(bool isWin) {
    if (frame) frame->Show_UpdateRound(isWin);
}

engine::Routine Snooker_GameViewManager_WinLose::Show_Win() {
    // Raised before the wait, so a state reply arriving in these three seconds does not start the
    // result again.
    IsExistResult = true;
    co_await engine::WaitForSeconds{3};
    PlaySound(AudioClipList, 0);
    loadWinnerScene();
    Snooker_GameViewManager* views = Snooker_GameViewManager::Instance.get();
    if (IsCupGame()) {
        if (views) views->Show_UpdateRound(true);
        if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
    } else if (views) {
        views->Show_WIN(Snooker_GameTopViewManager::getPrize_1vs1());
    }
}

// The id is taken by value because the coroutine still needs it after the wait, when the caller's
// string may be gone.
engine::Routine Snooker_GameViewManager_WinLose::Show_Lose(std::string winner_id) {
    kLog.Info("Show lose, winner " + winner_id);
    IsExistResult = true;
    co_await engine::WaitForSeconds{7};
    PlaySound(AudioClipList, 1);
    loadWinnerScene();
    Snooker_GameViewManager* views = Snooker_GameViewManager::Instance.get();
    if (IsCupGame()) {
        // A loss in round 1 or 2 shows the lost screen with no winners or prizes and stops there;
        // a lost final updates the round and goes on to the tournament scene.
        if (Global_Snooker::TOURNAMENT_Round < 3) {
            if (views) views->Show_LOST({}, {});
            co_return;
        }
        if (views) views->Show_UpdateRound(false);
        if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
    } else if (views) {
        views->Show_LOST({winner_id}, {Snooker_GameTopViewManager::getPrize_1vs1()});
    }
}

void Snooker_GameViewManager_WinLose::loadWinnerScene() {
    // Online the match state is left alone here; resetAllData clears it before the next game.
    if (Global::IsMultiMode) return;
    Snooker_GameManager& gm = GM();
    // resetAllData does not touch roomOwner, so it is set separately.
    gm.roomOwner = false;
    gm.resetAllData();
    kLog.Info("Practice match cleared");
    // The time scale is global to the engine and would otherwise carry over into the next scene.
    engine::Time::SetTimeScale(1);
}

}  // namespace SNOOKER
