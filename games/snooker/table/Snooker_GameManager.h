#pragma once

// The 8-ball match state every table component reads and writes: one object for the app's
// life, reached through Instance(), surviving scenes and matches. The referee's own state (turn,
// groups, potted balls, ball in hand, the called pocket, the winner) is the rules module's
// MatchState, so a device judges a shot exactly as the server's replay does; the fields here
// are what a device adds around it.

#include <string>
#include <string_view>
#include <vector>

#include "games/snooker/rules/SnookerMatch.h"
#include "games/snooker/rules/SnookerReferee.h"

namespace SNOOKER {

// The table's cloth, 0 to 2, from the last three characters of the match ID read as hexadecimal,
// so both devices of a match show the same one; 0 when they are not hexadecimal digits.
int TableNumberOf(std::string_view matchId);

class Snooker_GameManager {
public:
    static Snooker_GameManager& Instance();

    MatchState match = NewMatch(false);
    // The last judged shot, for the display parts (fault text, groups, hand-over).
    Verdict lastVerdict;

    bool callPocketBlack = false;
    bool stopTimer = false;
    bool iWon = false, iLost = false;
    std::string faultMessage;
    bool firstBallTouched = false, wasFault = false, validPot = false;
    std::vector<std::string> ballTouchBeforeStrike;
    float MaxBallVelocity = 190;
    std::string idMy, idOpponent, nameOpponent;
    bool roomOwner = true;
    bool opponentDisconnected = false;
    bool opponentActive = true;
    bool gameStarted = false;
    bool gamePaused = false;
    int cuePower = 10;
    int tableNumber = 0;
    float messageTime = 0;
    float playerTime = 60;  // game seconds of one turn

    // Before every game scene (match screens, cups, the championship, practice again).
    void resetAllData();

    // The seat this device plays online: 1 when it breaks. Practice: the player to shoot.
    int MySeat() const;
    // Online: the device's seat by the match's player list (1 for the first listed).
    int MySeatOnline() const;
    bool IsMyTurn() const;
    // Whose group the local side shows: online the device's player, in practice Player 1.
    bool ownSolids() const;
    bool playersHaveTypes() const { return match.playersHaveTypes; }
    bool ballsStriked() const { return match.ballsStriked; }
    bool hasCueInHand() const { return match.hasCueInHand; }
    bool calledPocket() const { return match.calledPocket; }
    int offlinePlayerTurn() const { return match.playerTurn; }
    bool offlinePlayer1OwnSolid() const { return Player1OwnSolid(match); }
    int solidPoted() const { return SolidPoted(match); }
    int stripedPoted() const { return StripedPoted(match); }

private:
    Snooker_GameManager() = default;
};

}  // namespace SNOOKER
