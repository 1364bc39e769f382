/*
 * Handles the sound and music switches and the way out of a game. A switch click flips the flag in
 * Global, redraws both switches from the flags, and then saves the new value. Leaving takes two
 * steps: the menu opens the confirmation through the sliders controller, and a yes there reaches
 * the running game's frame.
 */
#include "match/ingame/Game_MenuController.h"

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "match/ingame/Game_SliderPanelsController.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/PlayerPrefs.h"

namespace ui = engine::ui;

namespace {
// Takes the owner separately because these free functions serve two controllers, each of which
// owns its own listeners.
void Wire(const engine::Ref<ui::Button>& button, const engine::Component& owner, std::function<void()> onClick) {
    if (button) button->onClick.AddListener(ui::OwnedBy(owner), std::move(onClick));
}
// The two images are opposites, so one call with the flag keeps exactly one of the pair active
// when both are set.
void ShowState(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}
void PlayMusic(bool on) {
    if (!CommonSoundManager::Instance) return;
    if (on) CommonSoundManager::Instance->Play_Music();
    else CommonSoundManager::Instance->Stop_Music();
}
// SetInt changes the stored value and Save writes the preferences out at once, rather than leaving
// that to a later moment.
void Save(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}
}  // namespace

void Game_MenuController::Start() { show_On_Off(); }

void Game_MenuController::Awake() {
    Wire(BTN_Menu, *this, [this] { Click_Menu(); });
    Wire(BTN_Leave, *this, [this] { Click_Leave(); });
    Wire(BTN_Music, *this, [this] { Click_Music(); });
    Wire(BTN_Sound, *this, [this] { Click_Sound(); });
}

// Music is applied along with the images, so a click on the sound switch also calls Play_Music or
// Stop_Music again with the unchanged music flag.
void Game_MenuController::show_On_Off() {
    ShowState(IMG_On_Sound, IMG_Off_Sound, Global::IsSoundEffect);
    ShowState(IMG_On_Music, IMG_Off_Music, Global::IsMusic_Game);
    PlayMusic(Global::IsMusic_Game);
}

void Game_MenuController::Click_Menu() {
    if (Game_SliderPanelsController::_Instance) Game_SliderPanelsController::_Instance->Hide_All();
}

void Game_MenuController::Click_Sound() {
    Global::IsSoundEffect = !Global::IsSoundEffect;
    show_On_Off();
    // The flag flips either way, but it is saved only while a CommonSoundManager exists. Turning
    // sound off stores 0 under the key.
    if (CommonSoundManager::Instance) Save("SET_SOUND", Global::IsSoundEffect);
}

void Game_MenuController::Click_Music() {
    Global::IsMusic_Game = !Global::IsMusic_Game;
    show_On_Off();
    if (CommonSoundManager::Instance) Save("SET_MUSIC", Global::IsMusic_Game);
}

void Game_MenuController::Click_Leave() {
    if (Game_SliderPanelsController::_Instance) Game_SliderPanelsController::_Instance->Show_LeaveGame();
}

void Game_LeaveGameController::Awake() {
    Wire(BTN_YES, *this, [this] { Click_Yes(); });
    Wire(BTN_NO, *this, [this] { Click_No(); });
}

void Game_LeaveGameController::Click_Yes() { LeaveGame(false); }

void Game_LeaveGameController::Click_No() {
    if (Game_SliderPanelsController::_Instance) Game_SliderPanelsController::_Instance->Hide_LeaveGame();
}

// The flag goes to ExitGame unchanged; the yes button passes false.
void Game_LeaveGameController::LeaveGame(bool isAgain) {
    if (InGameFrame* frame = InGameFrame::Of(*this)) frame->ExitGame(isAgain);
}
