#pragma once

// The overlays layer of a game scene: one of the winner, loser, cup round, profile and
// offline panels at a time. The caller shows the layer first.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

class Game_OverLayerController : public engine::Component {
public:
    static engine::Ref<Game_OverLayerController> _Instance;

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Win;
    engine::Ref<engine::GameObject> Panel_Lose;
    engine::Ref<engine::GameObject> Panel_Profile;
    // Optional. Its second child is the won round's art, its third the lost round's.
    engine::Ref<engine::GameObject> Panel_UpdateRound;
    engine::Ref<engine::GameObject> Panel_Offline;

    void Awake() override;

    void Show_Win(int prize);
    void Show_Lost(const std::vector<std::string>& winners, const std::vector<int>& prizes);
    void Show_UpdateRound(bool isWin);
    void Show_Profile(const engine::ui::Sprite& sprite, const std::string& playerid, const std::string& nickname);
    void Hide_Profile();
    void Show_Offline();
    void Hide_Offline();
    void Hide_All();
};

// The loading layer: the top bar over the normal or the championship loading panel.
class Game_LoadingController : public engine::Component {
public:
    // Set in the scene. The normal panel carries the game's loading page, reached by the
    // message "Show_Loading"; the championship panel carries a Game_SeasonLoading.
    engine::Ref<engine::GameObject> Panel_Top;
    engine::Ref<engine::GameObject> Panel_Normal;
    engine::Ref<engine::GameObject> Panel_Competition;

    void Show_Normal_Load();
    // Without the championship's loading panel, the normal one.
    void Show_Competition_Load();
    void Hide_All();
};
