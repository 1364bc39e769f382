#pragma once

// The sliders layer of a game scene: the menu slides down from the top, the chat and emoji
// panels slide in from the left, one at a time; a full-screen click catcher behind them puts
// them all away. Once every panel is away the layer switches itself off, and the game's view
// manager shows it again before each toggle.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

class Game_SliderPanelsController : public engine::Component {
public:
    static engine::Ref<Game_SliderPanelsController> _Instance;
    // How long a slide takes, in seconds.
    static constexpr float kSlideSeconds = 0.5f;

    // Set in the scene.
    engine::Ref<engine::GameObject> PANEL_MENU;
    engine::Ref<engine::GameObject> Panel_ChatNormal;
    engine::Ref<engine::GameObject> Panel_ChatEmoji;
    engine::Ref<engine::GameObject> Panel_LeaveGame;
    engine::Ref<engine::ui::Button> BTN_FULLSCREEN;
    engine::Ref<engine::ui::RectTransform> TRAN_TOP_SHOW, TRAN_TOP_HIDE;
    engine::Ref<engine::ui::RectTransform> TRAN_LEFT_SHOW, TRAN_LEFT_HIDE;

    void Awake() override;

    void Show_Menu();
    void Show_ChatNormal();
    void Show_ChatEmoji();
    void Hide_Menu();
    void Hide_ChatNormal();
    void Hide_ChatEmoji();
    void Hide_All();
    void Show_LeaveGame();
    void Hide_LeaveGame();
    void CompleteMovement();

private:
    enum class Side { Top, Left };
    // Slides a panel in, or away when it is on its shown side of the markers' midpoint.
    void Toggle(engine::GameObject& panel, Side side);
    void SlideAway(const engine::Ref<engine::GameObject>& panel, Side side);
    engine::Routine CompleteLater();
    // The panel's and the markers' coordinate along its slide (vertical for the top).
    static float Along(const engine::ui::RectTransform& t, Side side);
    const engine::Ref<engine::ui::RectTransform>& ShownMarker(Side side) const;
    const engine::Ref<engine::ui::RectTransform>& HiddenMarker(Side side) const;
    // Within the last fifth of its travel out.
    bool NearlyAway(const engine::Ref<engine::GameObject>& panel, Side side) const;
};
