#pragma once
// The page controller as the pre-game pages see it: the four games' normal-mode controller and
// Soccer's lobby both answer these, so one page serves every game.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace match_main {

class PreGameFlow : public engine::Component {
public:
    // The controller of the open match scene.
    static engine::Ref<PreGameFlow> Current;

    virtual void Show_Mode() = 0;      // the mode menu, reloading the player record
    virtual void Show_Players() = 0;   // the online player-count page
    virtual void Show_Entry() = 0;     // the stake page
    virtual void Show_Search() = 0;    // the search page, which starts its search
    virtual void Show_Loading() = 0;   // the versus and loading page of a found match
    virtual void Show_Insufficient() = 0;

protected:
    void Claim() { Current = this; }
};

}  // namespace match_main
