#pragma once

#include <array>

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
    Color quietText = Color::Rgba8(200, 200, 200);  // captions and secondary lines
    Color highlight = Color::Rgba8(250, 200, 60);   // prizes and celebrations
    Color warning = Color::Rgba8(255, 120, 90);     // losses, refusals, leaving
    Color row = Color::Rgba8(28, 84, 62);           // a row or cell on a dialog
    Color image = Color::White();   // an image with no colour of its own (tints its sprite)

    // Controls.
    Color button = Color::Rgba8(240, 180, 40);
    Color buttonText = Color::Black();
    Color quietButton = Color::Rgba8(200, 200, 200);  // a way out beside the main buttons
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
    Color actionButton = Color::Rgba8(250, 250, 250);  // a secondary button beside the main one
    Color money = Color::Rgba8(90, 200, 120);          // buy-coins and withdraw buttons
    // The medals of the first three places on the season's boards: gold, silver, bronze.
    std::array<Color, 3> medals{Color::Rgba8(250, 200, 60), Color::Rgba8(200, 205, 215), Color::Rgba8(205, 127, 50)};

    // Each game's own colour (game picker tiles and other per-game accents).
    struct Games {
        Color whot = Color::Rgba8(200, 60, 60);
        Color ludo = Color::Rgba8(60, 120, 210);
        Color dice = Color::Rgba8(150, 80, 190);
        Color snooker = Color::Rgba8(30, 140, 90);
        Color soccer = Color::Rgba8(230, 130, 30);
        Color draughts = Color::Rgba8(120, 90, 60);
    } games;

    Font label{24};
    Font title{64, true};
    Font heading{80, true};  // a result screen's headline
    Font amount{48};         // money and names on a result screen
    Font screenLabel{30};  // the pre-login screens' captions
    Font buttonLabel{32, true};
    Font fieldLabel{32};
    Font choiceLabel{28};
    float listMargin = 16;  // an open list keeps this far from the screen's edges

    // The theme every screen uses.
    static const Theme& Current();
};

}  // namespace engine::ui
