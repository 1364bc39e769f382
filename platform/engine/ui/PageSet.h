#pragma once

#include <initializer_list>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine::ui {

// Shows one page of several: opening a page shows it (with any pages asked to show along,
// such as a top and a bottom bar) and hides every other page of the set. The set reads the
// controller's own page fields, so it is declared once, before the scene fills them in:
//
//   class Season_Home_Manager : public engine::Component {
//       engine::Ref<engine::GameObject> Panel_Top, Panel_Mode, Panel_Games;  // set in the scene
//       engine::ui::PageSet pages_{&Panel_Top, &Panel_Mode, &Panel_Games};
//       void Show_Games() { pages_.Open(Panel_Games, Panel_Top); }
//   };
//
// A page the screens tell once for several games is one component fed by each game's row of
// a table; each game's page object carries a one-line subclass, so the set (and by-name
// messages) see one page object per game:
//
//   struct PlayersPageSpec { GAME_NAME game; std::span<const Count> counts; };
//   class Main_Players : public engine::Component {
//   protected:
//       explicit Main_Players(const PlayersPageSpec& gameRow) : spec_(gameRow) {}
//       const PlayersPageSpec& spec_;
//   };
//   class Ludo_Main_Players final : public Main_Players {
//   public:
//       Ludo_Main_Players() : Main_Players(kLudoPlayersPage) {}
//   };
//   // the game's controller: pages_.Open(Panel_Players) shows its Ludo_Main_Players page.
class PageSet {
public:
    using Page = engine::Ref<engine::GameObject>;

    PageSet(std::initializer_list<const Page*> pages) : pages_(pages) {}

    // Shows `page` and `alsoShown`, hides the rest; an unset page is skipped.
    template <class... Also>
    void Open(const Page& page, const Also&... alsoShown) {
        Show({page.get(), alsoShown.get()...});
        current_ = page;
    }
    void HideAll();
    // The page opened last, or nullptr after HideAll (or when it was destroyed).
    engine::GameObject* Current() const { return current_.get(); }

private:
    void Show(std::initializer_list<engine::GameObject*> shown);

    std::vector<const Page*> pages_;
    Page current_;
};

}  // namespace engine::ui
