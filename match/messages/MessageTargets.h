#pragma once

// What the scenes above match flow offer the script messages, so the receiver finds them on
// the active scene without knowing the games' or the cups' classes.

// A cup scene's manager: its bracket reload (a routine of its own, which waits before it
// loads, so a reload dies with the scene).
class TournamentBracket {
public:
    virtual ~TournamentBracket() = default;
    virtual void ReloadBracket() = 0;
};

// A game scene's real-time manager: a fresh request for the running match's state.
class GameStatusReload {
public:
    virtual ~GameStatusReload() = default;
    virtual void ReloadGameStatus() = 0;
};
