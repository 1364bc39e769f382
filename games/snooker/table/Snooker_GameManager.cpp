/*
 * Holds the one match state of the device and answers whose turn, seat and group it is from the
 * referee's MatchState and the player list.
 */
#include "games/snooker/table/Snooker_GameManager.h"

#include "core/Global.h"

namespace SNOOKER {

int TableNumberOf(std::string_view matchId) {
    if (matchId.size() < 3) return 0;
    int value = 0;
    for (char c : matchId.substr(matchId.size() - 3)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return 0;
        // For an ending of "0a4" the value grows 0, 10, 164, and 164 % 3 gives table 2.
        value = value * 16 + digit;
    }
    return value % 3;
}

Snooker_GameManager& Snooker_GameManager::Instance() {
    static Snooker_GameManager instance;
    return instance;
}

// callPocketBlack must be set before this call, since the new match is built from it; the ids,
// names, roomOwner and cuePower keep their values.
void Snooker_GameManager::resetAllData() {
    opponentDisconnected = false;
    opponentActive = true;
    messageTime = 0;
    wasFault = validPot = stopTimer = firstBallTouched = false;
    gamePaused = gameStarted = false;
    faultMessage.clear();
    ballTouchBeforeStrike.clear();
    // A fresh table: open, nothing potted, player 1 to shoot (the breaker's seat is set when
    // the game starts).
    match = NewMatch(callPocketBlack);
    lastVerdict = {};
}

int Snooker_GameManager::MySeat() const {
    // Without callPocketBlack the seat follows the turn, so IsMyTurn holds until the match is
    // over.
    if (!callPocketBlack) return match.playerTurn;
    return MySeatOnline();
}

int Snooker_GameManager::MySeatOnline() const {
    const auto& ids = Global::PlayerIdList;
    return !ids.empty() && ids.front() != idMy ? 2 : 1;
}

bool Snooker_GameManager::IsMyTurn() const { return !IsOver(match) && match.playerTurn == MySeat(); }

bool Snooker_GameManager::ownSolids() const {
    const int seat = callPocketBlack ? MySeat() : 1;
    return OwnsSolids(match, seat);
}

}  // namespace SNOOKER
