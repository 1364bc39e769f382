// The splash scenes and the intro.
#include "app/scenes/SceneBuilders.h"
#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "core/Splash.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace ui = engine::ui;
using engine::audio::AudioClips;

namespace app::scenes {
namespace {

// Shared body of the two splash scenes. The texts go on a canvas, while the logic sits on a
// separate object that receives the next scene's name through the Splash constructor.
void BuildSplash(const std::string& next, const char* clip, float clipSeconds,
                 const char* caption) {
    auto& canvas = ScreenCanvas("Canvas_Splash");
    Title(canvas, "TARMOLIN", 60, 120);
    Label(canvas, "TXT_Caption", caption, ui::Centre(1200, 60, 0, -80), 36);
    auto& splash = engine::GameObject::Create("Splash");
    // Added before Splash, so that the audio source is already on the object when the component
    // that has the clips arrives.
    splash.AddComponent<engine::audio::AudioSource>();
    splash.AddComponent<Splash>(next).clipList = {AudioClips::Get(clip, clipSeconds)};
}

}  // namespace

void BuildSplashLogo(const AppConfig& config) {
    BuildSplash(config.splashLogoNext, "splash_logo", 1.0f, "Games for everyone");
}

void BuildSplashStart(const AppConfig& config) {
    BuildSplash(config.splashStartNext, "splash_start", 1.5f, "Play Whot, Ludo, Dice, 8-ball and Soccer");
}

// The configuration is left unnamed because the intro takes nothing from it; the signature matches
// the other scene builders. Both buttons call the PrepareToStart component on the canvas, which
// also owns them.
void BuildIntro(const AppConfig&) {
    auto& canvas = ScreenCanvas("Canvas_Intro");
    auto& intro = canvas.AddComponent<PrepareToStart>();
    intro.effectClipList = {AudioClips::Get("intro_connecting", 0.5f)};
    Title(canvas, "TARMOLIN", 260, 110);
    Label(canvas, "TXT_Welcome", "Welcome! Log in or create an account to play.", ui::Centre(1200, 60, 0, 120), 36);
    Button(canvas, "BTN_Login", "LOGIN", ui::Centre(520, 110, 0, -40), [&intro] { intro.Click_Login(); }, intro);
    Button(canvas, "BTN_Register", "REGISTER", ui::Centre(520, 110, 0, -190), [&intro] { intro.Click_Register(); },
           intro);
}

}  // namespace app::scenes
