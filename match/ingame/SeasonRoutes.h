#pragma once

// The championship's panels of a game scene: its result in place of the winner and loser
// screens, and its loading panel. The championship fills them in; a scene without them shows
// the normal screens in championship mode too.

class Game_SeasonController {
public:
    virtual ~Game_SeasonController() = default;
    virtual void Show_Result(bool isWin) = 0;
};

class Game_SeasonLoading {
public:
    virtual ~Game_SeasonLoading() = default;
    virtual void Show_Loading() = 0;
};
