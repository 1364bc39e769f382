#pragma once

#include "platform/engine/ui/Color.h"

namespace engine::ui {

// The look of every screen and canvas in one place: builders and scenes read colours, sizes
// and font settings from here by field, so a colour is never written twice and a default
// widget is readable (dark label on a light button, light label on the dark screens).
struct Theme {
    struct Font {
        float size;
        bool bold = false;
    };

    // Screens and panels.
    Color background = Color::Rgba8(18, 74, 52);
    Color dialog = Color::Rgba8(10, 40, 28, 235);
    Color dim{0, 0, 0, 0.6f};       // full-screen cover of the loading and offline panels
    Color bar{0.12f, 0.12f, 0.16f, 0.95f};  // notification bar and pushed messages
    Color text = Color::White();    // labels straight on a screen or panel
    Color image = Color::White();   // an image with no colour of its own (tints its sprite)

    // Controls.
    Color button = Color::Rgba8(240, 180, 40);
    Color buttonText = Color::Black();
    Color switchOff = Color::Rgba8(120, 120, 120);  // a state strip on a button: off and on
    Color switchOn = Color::Rgba8(60, 200, 90);
    Color field = Color::Rgba8(250, 250, 250);
    Color fieldText = Color::Black();
    Color placeholder = Color::Rgba8(120, 120, 120);
    Color choice = Color::Rgba8(250, 250, 250);     // a dropdown's closed face
    Color choiceText = Color::Rgba8(20, 20, 20);
    Color listBackground = Color::Rgba8(40, 40, 48, 245);  // behind an open dropdown's options
    Color option = Color::Rgba8(250, 250, 250);
    Color optionText = Color::Rgba8(20, 20, 20);
    Color checkmark = Color::Black();

    Font label{24};
    Font title{64, true};
    Font screenLabel{30};  // the pre-login screens' captions
    Font buttonLabel{32, true};
    Font fieldLabel{32};
    Font choiceLabel{28};
    float listMargin = 16;  // an open list keeps this far from the screen's edges

    // The theme every screen uses.
    static const Theme& Current();
};

}  // namespace engine::ui
