// The sliders layer: the menu, chat and emoji panels toggled by the markers' midpoint,
// their half-second slides, the click catcher, and the layer switching itself off.
#include "match/ingame/Game_SliderPanelsController.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/match/ingame/FrameFixture.h"

namespace {

namespace ui = engine::ui;

class SlidersTest : public FrameTest {
protected:
    // Positions are read from the live scene each time, so the checks compare a panel with its
    // markers and hold no layout numbers of their own.
    static ui::Vec2 At(const std::string& path) { return Get<ui::RectTransform>(path).position(); }
    static ui::Vec2 Marker(const char* name) { return At(std::string("Canvas_InGame/Layer_Sliders/") + name); }
    static constexpr const char* kMenu = "Canvas_InGame/Layer_Sliders/PANEL_MENU";
    static constexpr const char* kEmoji = "Canvas_InGame/Layer_Sliders/Panel_ChatEmoji";
    static constexpr const char* kChat = "Canvas_InGame/Layer_Sliders/Panel_ChatNormal";
    static constexpr const char* kCatcher = "Canvas_InGame/Layer_Sliders/BTN_FULLSCREEN";
};

// The hidden marker lies above the shown one, so on the way in the y value falls from
// TRAN_TOP_HIDE to TRAN_TOP_SHOW. Halfway through the slide, at 0.25 s, it has to be strictly
// between the two.
TEST_F(SlidersTest, TheMenuSlidesInOverHalfASecondAndOutAgainThenTheLayerSwitchesOff) {
    Enter();
    frame->Show_Menu();
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_TRUE(Shown(kCatcher));
    Seconds(0.25);
    const float y = At(kMenu).y;
    EXPECT_LT(y, Marker("TRAN_TOP_HIDE").y);
    EXPECT_GT(y, Marker("TRAN_TOP_SHOW").y) << "still on its way";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(At(kMenu).y, Marker("TRAN_TOP_SHOW").y);
    EXPECT_TRUE(Shown("Canvas_InGame/Layer_Sliders"));

    // The same call puts the menu away, since it is now at its shown place.
    frame->Show_Menu();
    // 0.4 s is four fifths of the half-second slide, so the menu is still active here. It switches
    // off in the last fifth, and the layer goes with it because no other panel is open.
    Seconds(0.4);
    EXPECT_TRUE(Shown(kMenu)) << "not yet within the last fifth of its way out";
    Seconds(0.2);
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_FALSE(Shown("Canvas_InGame/Layer_Sliders"));
}

// The menu moves vertically and the emoji panel from the left. Both slide at the same time, and
// the layer must not switch off when the menu finishes, as one panel is still open.
TEST_F(SlidersTest, OpeningTheEmojiPanelPutsTheMenuAwayAndTheLayerStays) {
    Enter();
    frame->Show_Menu();
    Seconds(0.6);
    frame->Show_ChatEmoji();
    Seconds(0.6);
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_TRUE(Shown(kEmoji));
    EXPECT_FLOAT_EQ(At(kEmoji).x, Marker("TRAN_LEFT_SHOW").x);
    EXPECT_FALSE(Shown(kChat));
    EXPECT_TRUE(Shown("Canvas_InGame/Layer_Sliders"));
}

// The shown marker has the larger x. Exactly on the midpoint counts as shown, so the call slides
// the panel away; one unit below it counts as hidden, so the call slides it in.
TEST_F(SlidersTest, AChatPanelCountsAsShownFromTheMarkersMidpoint) {
    Enter();
    frame->Show_ChatNormal();
    Seconds(0.6);
    const float show = Marker("TRAN_LEFT_SHOW").x, hide = Marker("TRAN_LEFT_HIDE").x, middle = (show + hide) / 2;
    struct Case {
        float x;
        bool slidesAway;
    } cases[] = {{middle, true}, {middle + 1, true}, {middle - 1, false}};
    auto& chat = Get<ui::RectTransform>(kChat);
    for (const Case& c : cases) {
        // The panel is put in place by hand before each call, so the result does not depend on
        // where the previous case left it.
        chat.SetPosition({c.x, chat.position().y});
        frame->Show_ChatNormal();
        Seconds(0.6);
        EXPECT_FLOAT_EQ(chat.position().x, c.slidesAway ? hide : show) << c.x - middle;
        EXPECT_EQ(Shown(kChat), !c.slidesAway) << c.x - middle;
    }
}

// The catcher goes at once, while the panel still needs its half second. Taps during the slide are
// therefore no longer caught.
TEST_F(SlidersTest, ATapOnTheClickCatcherPutsEveryPanelAwayAndHidesItAtOnce) {
    Enter();
    frame->Show_ChatNormal();
    Seconds(0.6);
    ASSERT_TRUE(Click(kCatcher));
    EXPECT_FALSE(Shown(kCatcher));
    Seconds(0.6);
    EXPECT_FALSE(Shown(kChat));
    EXPECT_FALSE(Shown("Canvas_InGame/Layer_Sliders"));
}

}  // namespace
