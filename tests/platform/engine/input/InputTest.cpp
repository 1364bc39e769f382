/*
 * Feeds hand-made SDL events to the input adapter and checks what reaches the UI and the
 * acceleration reading. The fixture sets the screen size and window geometry, builds a canvas with
 * a button and a text field, and steps one frame before any event is sent. Handle returns whether
 * it took an event, so the tests check that result along with clicks, text and scrolling.
 * Acceleration is global state that F2 or a shaken window changes for a while.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/engine/Harness.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/SdlInput.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/ScrollRect.h"

namespace engine {
namespace {

float SquaredLength(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// SDL_Event is a union, so only the member matching the type may be filled. The which argument
// tells a real mouse from the copies SDL makes of touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in window units or
// pixels.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// A 640 x 360 screen in a window of 320 x 180 units (a double-density display). The button
// covers the screen's right half above the middle; the field sits bottom-left.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        ui::Screen::SetSize(640, 360);
        // Window units are doubled to reach pixels: 640 / 320 and 360 / 180 are both 2.
        input.SetGeometry(320, 180, 640, 360);
        GameObject::Create("EventSystem").AddComponent<ui::EventSystem>();
        GameObject& canvas = ui::CreateCanvas("Canvas");
        ui::CreateButton(canvas, "Button", {{0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "Go")
            .GetComponent<ui::Button>()
            ->onClick.AddListener([this] { ++clicks; });
        field = ui::CreateInputField(canvas, "Field", {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                    .GetComponent<ui::InputField>();
        harness.StepFrames(1);
    }
    // A shake started by one test would otherwise still be read by the next.
    ~SdlInputTest() override { Input::ResetAcceleration(); }

    // Declared first, so it is built before the other members and outlives them.
    testing::Harness harness;
    SdlInput input;
    int clicks = 0;
    ui::InputField* field = nullptr;
};

TEST_F(SdlInputTest, MouseClicksLandInScreenPixelsWithYUp) {
    // Window units (240, 45) are pixels (480, 90) from the top: the button, not the field.
    EXPECT_TRUE(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 240, 45)));
    EXPECT_TRUE(input.Handle(Mouse(SDL_MOUSEBUTTONUP, 240, 45)));
    EXPECT_EQ(clicks, 1);
    // Pixels (480, 270) from the top are 90 from the bottom, below the button and right of the
    // field.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 240, 135));  // bottom right: nothing there
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 240, 135));
    EXPECT_EQ(clicks, 1);
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 240, 45);
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(input.Handle(right));
}

TEST_F(SdlInputTest, TheWheelScrollsTheViewUnderTheMouse) {
    GameObject& view = ui::CreateImage(*GameObject::Find("Canvas"), "View", {{0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    // The content is 1000 high in a view of 180, so there is room to scroll; its top pivot starts
    // it at the top, position 1.
    scroll.content = ui::MakePassThroughPanel(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}})
                         .GetComponent<ui::RectTransform>();
    harness.StepFrames(1);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1;  // turned down, towards the player
    wheel.wheel.mouseX = 20;    // over the field: nothing scrolls
    wheel.wheel.mouseY = 135;
    // The event counts as handled even when nothing under the mouse can scroll.
    EXPECT_TRUE(input.Handle(wheel));
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f);
    wheel.wheel.mouseX = 240;  // pixels (480, 90) with y up: the view
    EXPECT_TRUE(input.Handle(wheel));
    EXPECT_LT(scroll.verticalNormalizedPosition(), 1.0f);
}

TEST_F(SdlInputTest, FingersArePointersAndTheirMouseCopiesAreIgnored) {
    EXPECT_FALSE(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 240, 45, SDL_TOUCH_MOUSEID)));
    // 0.75 of 640 and 0.25 of 360 are pixels (480, 90) from the top, on the button.
    EXPECT_TRUE(input.Handle(Finger(SDL_FINGERDOWN, 0.75f, 0.25f, 7)));
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERDOWN, 0.1f, 0.9f, 8)));  // a second finger
    // Lifting the second finger must not end the press that finger 7 still holds.
    EXPECT_FALSE(input.Handle(Finger(SDL_FINGERUP, 0.1f, 0.9f, 8)));
    EXPECT_TRUE(input.Handle(Finger(SDL_FINGERUP, 0.75f, 0.25f, 7)));
    EXPECT_FALSE(input.Handle(Mouse(SDL_MOUSEBUTTONUP, 240, 45, SDL_TOUCH_MOUSEID)));
    // Had the mouse copies been accepted too, the one tap could have counted twice.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, TypedTextGoesToTheFocusedFieldAndEnterEndsTheEdit) {
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    // Pixels (160, 270) from the top are 90 from the bottom, inside the field. The click gives it
    // focus, which typed text needs.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 80, 135));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 80, 135));
    ASSERT_TRUE(field->isFocused());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "abc");
    EXPECT_TRUE(input.Handle(text));
    EXPECT_TRUE(input.Handle(Key(SDLK_BACKSPACE)));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(input.Handle(Key(SDLK_RETURN)));
    EXPECT_EQ(ended, "ab");
    // Enter ended the edit, so a further key has no field to go to and is not taken.
    EXPECT_FALSE(input.Handle(Key(SDLK_a)));
}

TEST_F(SdlInputTest, F2ShakesTheDeviceForAMoment) {
    EXPECT_LT(SquaredLength(Input::acceleration()), 5.0f);
    // At rest the reading is one unit long; the tests use a squared length of 5 to tell a shake
    // from rest.
    EXPECT_NEAR(SquaredLength(Input::acceleration()), 1.0f, 1e-6);
    input.Handle(Key(SDLK_F2));
    for (int i = 0; i < 20; ++i) {
        // Read before each step, so the shake must show at once after the key and last through 19
        // frames.
        EXPECT_GE(SquaredLength(Input::acceleration()), 5.0f);
        harness.StepFrames(1);
    }
    // Steps a full shake length on top of the frames already passed, so the shake must be over.
    harness.StepSeconds(Input::kShakeSeconds);
    EXPECT_LT(SquaredLength(Input::acceleration()), 5.0f);
}

TEST_F(SdlInputTest, ShakingTheWindowShakesTheDevice) {
    // Only the horizontal position and the time vary; the vertical position stays 0.
    auto moved = [&](int x, Uint32 ms) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MOVED;
        e.window.data1 = x;
        e.window.timestamp = ms;
        input.Handle(e);
    };
    // A slow drag one way is no shake.
    for (int i = 0; i <= 10; ++i) moved(100 + 30 * i, 100 * static_cast<Uint32>(i));
    EXPECT_LT(SquaredLength(Input::acceleration()), 5.0f);
    // Picks up where the drag ended, at x 400, but a second later, so the drag and the swings stay
    // apart.
    int x = 400;
    Uint32 t = 2000;
    // The window goes to 340, 400, 340 and 400 at 100 ms intervals. Each step is only twice as
    // long as in the drag, but the direction turns every time.
    for (int swing : {-60, 60, -60, 60}) moved(x += swing, t += 100);
    EXPECT_GE(SquaredLength(Input::acceleration()), 5.0f);
}

TEST(InputTest, FixedReadingsHoldUntilReset) {
    Input::SetAcceleration({0, 3, 0});
    EXPECT_EQ(Input::acceleration(), (Vector3{0, 3, 0}));
    Input::ResetAcceleration();
    // The resting reading is one unit along negative z.
    EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, -1}));
}

}  // namespace
}  // namespace engine
